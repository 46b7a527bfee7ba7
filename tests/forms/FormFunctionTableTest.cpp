#include "FormViewFixture.h"

#include "CoreFunctions.h"
#include "FunctionCatalogue.h"

namespace {

// The catalogue and the functions agree: every built-in it lists is answered by the core
// or by the form level, and every form-level function is listed (so code can call it).
TEST(FormFunctionTable, EveryCatalogueEntryHasItsFunctionAndBack)
{
    FunctionCatalogue catalogue;
    ASSERT_TRUE(catalogue.load(FunctionCatalogue::defaultPath()));
    FormsDatabase db;
    FormSession session(db.connection());
    const QStringList keywords = {"if", "while", "cancel"};
    QStringList catalogued;
    for (int i = 0; i < catalogue.count(); ++i) {
        const QString name = catalogue.entry(i).name;
        catalogued << name;
        if (keywords.contains(name))
            continue;
        EXPECT_TRUE(CoreFunctions::find(name) || session.functions().contains(name)) << name.toStdString();
        EXPECT_FALSE(CoreFunctions::find(name) && session.functions().contains(name)) << name.toStdString();
    }
    for (const QString &name : session.functions().names())
        EXPECT_TRUE(catalogued.contains(name)) << name.toStdString();
}

} // namespace
