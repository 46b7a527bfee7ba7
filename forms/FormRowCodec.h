#pragma once

#include "FormDefinition.h"
#include "FormObjectDef.h"
#include "FormObjectRow.h"

// Turns object rows into object definitions and back, and the form's property row into
// form properties and back, by the column rules of each kind. No database here: the
// store moves rows in and out of the tables.
//
// Stored units: ObjTop, ObjLeft, ObjHeight and ObjWidth hold pixels x 15 / f, f being
// the screen's high-resolution factor (1 on the desktop).
class FormRowCodec {
public:
    static const QString kPropertyType;   // "fprop"
    // Positions and sizes load within this many pixels either way: larger stored values
    // are damage, and kept as they are they would overflow the layout's arithmetic.
    static constexpr int kMaxPixels = 1000000;

    static int toStored(int pixels, int factor = 1);
    static int toPixels(int stored, int factor = 1);

    // The definition of an object row; false (def untouched) for a row of an unknown
    // kind, which the loader skips. Reserved values are read and reset, so they never
    // reach a live object; an older combo row leaves the object 100 pixels taller.
    static bool readObject(const FormObjectRow &row, FormObjectDef &def, int factor = 1);
    // The row of an object of the form, with its place in the save order.
    static FormObjectRow writeObject(const FormObjectDef &def, const QString &formName,
                                     int orderIndex, int factor = 1);

    // The form's property row: record position bar, layout flags, max height, design
    // size and form events. Missing values give the defaults; an empty design size
    // value keeps what form holds (the size of the moment).
    static void readFormProperties(const FormObjectRow &row, FormDefinition &form, int factor = 1);
    static FormObjectRow writeFormProperties(const FormDefinition &form, int factor = 1);
};
