#pragma once

#include "FormObjectDef.h"

#include <QPoint>
#include <QVector>

// The designer's clipboard, one for the whole program run: Copy and Cut fill it in any form,
// Paste reads it in any other. Positions are kept as stored (units of pixels times 15),
// relative to the part of the surface that was shown, so a paste lands where the copied
// objects were seen.
class DesignClipboard {
public:
    // scroll: the top-left of the shown part of the surface.
    static void put(const QVector<FormObjectDef> &objects, const QPoint &scroll);
    // The copied objects in device pixels, placed for a surface shown from scroll.
    static QVector<FormObjectDef> take(const QPoint &scroll);
    static bool isEmpty();
    static int size();
    static void clear();
};
