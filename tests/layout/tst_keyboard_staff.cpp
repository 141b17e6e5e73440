// Every page of the staff console by keyboard alone, at a desktop's width and
// a phone's, in both themes: each stop shows the focus and has a name, the
// order runs down the screen, every action is reached.

#include "KeyboardSweep.h"
#include "StaffConsole.h"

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

class tst_KeyboardStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyPageByKeyboard();
};

void tst_KeyboardStaff::everyPageByKeyboard()
{
    Sweep sweep(u"staff-keyboard"_s, knownFaults());
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    walkEveryPage(console, driver, kStaffPages, sweep);
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

QTEST_MAIN(tst_KeyboardStaff)
#include "tst_keyboard_staff.moc"
