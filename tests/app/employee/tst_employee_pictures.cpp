// Every employee page as the program shows it, kept as references: the
// desktop window in the light and the dark theme, and the phone width. A moved
// margin, a swapped colour or a lost ellipsis anywhere on a page shows up as a
// changed picture.

#include "EmployeeApp.h"

#include "ManualAnimationDriver.h"
#include "Picture.h"

#include "platform/accessibility/Accessibility.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QApplication>
#include <QCursor>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kHeight = 820;

// The pages are drawn the same to the pixel from run to run; what the default
// tolerance lets through in a tile is about the size of an ellipsis in the
// small texts (three dots: seven pixels of a tile), so a tile may differ far
// less here.
constexpr PictureTolerance kTolerance{.channel = 24, .share = 0.002, .tileShare = 0.02};

QString pictureName(const QString &location, const QString &look)
{
    return QString(location).mid(1).replace(u'/', u'_') + u'-' + look;
}

} // namespace

class tst_EmployeePictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        // A caret that blinks on wall time would show or not by chance.
        QApplication::setCursorFlashTime(0);
        // The pointer rests off every window: no hover look in a picture.
        QCursor::setPos(QPoint(-100, -100));
        // The garden's endless loops stand still: their look in motion is
        // tst_garden_frames' to keep.
        m_a11y.setSystemReducedMotion(true);
    }
    void cleanup()
    {
        theme().setAppearance(Appearance::light);
        theme().applyToApplication();
    }
    void pagesLookAsBefore_data();
    void pagesLookAsBefore();

private:
    SettableAccessibility m_a11y;
    ScopedAccessibility m_useA11y{m_a11y};
};

void tst_EmployeePictures::pagesLookAsBefore_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::newRow("1280-light") << 1280 << false;
    QTest::newRow("1280-dark") << 1280 << true;
    // Below 600 every page takes its phone form, with the bottom bar.
    QTest::newRow("400-light") << 400 << false;
}

// One program per look, walking every page as a person would; every page is
// checked before the test fails, so that one run names all that changed.
void tst_EmployeePictures::pagesLookAsBefore()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    // Every entrance, fade and slide moves only when the test says so.
    ManualAnimationDriver driver;
    EmployeeApp app;
    if (dark)
        app.container().notifier(themeModeProvider).set(ThemeMode::dark);
    QVERIFY(app.start(width, kHeight));
    QStringList failed;
    for (const QString &location : kEmployeePages) {
        QVERIFY2(app.open(location), qPrintable(location));
        // Every motion at its end, and whatever it brought in delivered.
        driver.advance(3000);
        app.settle();
        driver.advance(3000);
        QCOMPARE(app.window.size(), QSize(width, kHeight));
        const QString error = expectPicture(pictureName(location, QString::fromLatin1(QTest::currentDataTag())),
                                            app.window.grab().toImage(), kTolerance);
        if (!error.isEmpty())
            failed << error;
    }
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u"\n"_s)));
}

QTEST_MAIN(tst_EmployeePictures)
#include "tst_employee_pictures.moc"
