// Every page of the employee area by keyboard alone, at a desktop's width and
// a phone's, in both themes: each stop shows the focus and has a name, the
// order runs down the screen, every action is reached.

#include "../app/employee/EmployeeApp.h"
#include "KeyboardSweep.h"

#include "theme/Fonts.h"

#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Faults found by the walk and not yet mended: {page, from width, to width,
// theme, message pattern}, each with a comment saying which mend is under way.
std::vector<KnownFault> knownFaults()
{
    return {};
}

} // namespace

class tst_KeyboardEmployee : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyPageByKeyboard();
};

void tst_KeyboardEmployee::everyPageByKeyboard()
{
    Sweep sweep(u"employee-keyboard"_s, knownFaults());
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(1280, 820));
    walkEveryPage(app, driver, kEmployeePages, sweep);
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

QTEST_MAIN(tst_KeyboardEmployee)
#include "tst_keyboard_employee.moc"
