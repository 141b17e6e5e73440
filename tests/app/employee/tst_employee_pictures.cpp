// Every employee page as the program shows it, kept as references: the
// desktop window in the light and the dark theme, and the phone width. A moved
// margin, a swapped colour or a lost ellipsis anywhere on a page shows up as a
// changed picture.

#include "EmployeeApp.h"

#include "ManualAnimationDriver.h"
#include "Picture.h"

#include "features/employee/notifications/NotificationsScreen.h"
#include "features/employee/payslips/PayslipDetailScreen.h"
#include "features/employee/payslips/SlipBody.h"
#include "features/employee/reports/DetailBody.h"
#include "features/employee/reports/ReportDetailView.h"
#include "features/employee/widgets/Overline.h"
#include "features/employee/widgets/PushedBar.h"
#include "platform/accessibility/Accessibility.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/Outset.h"
#include "ui/VuvLabel.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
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

// The left edge of `w` in `window`.
int leftIn(const QWidget &window, const QWidget *w)
{
    return w->mapTo(&window, QPoint(0, 0)).x();
}

// Where a section's heading stands off what it heads: the next widget of its
// column (the previous one for a heading that closes its column), a card or a
// row. "<heading> at <x>, <what> at <x>" for each.
QStringList headingsOff(QWidget &window)
{
    QStringList off;
    for (auto *heading : window.findChildren<employee::Overline *>()) {
        QLayout *column = heading->parentWidget() ? heading->parentWidget()->layout() : nullptr;
        if (!heading->isVisibleTo(&window) || !column)
            continue;
        const int at = column->indexOf(heading);
        QWidget *headed = nullptr;
        for (int i = at + 1; !headed && i < column->count(); ++i)
            if (QWidget *w = column->itemAt(i)->widget(); w && w->isVisibleTo(&window))
                headed = w;
        for (int i = at - 1; !headed && i >= 0; --i)
            if (QWidget *w = column->itemAt(i)->widget(); w && w->isVisibleTo(&window))
                headed = w;
        if (!headed)
            continue;
        const int label = leftIn(window, heading->label());
        if (label != leftIn(window, headed))
            off << u"\""_s + heading->label()->text() + u"\" at "_s + QString::number(label) + u", "_s +
                       QString::fromLatin1(headed->metaObject()->className()) + u" at "_s +
                       QString::number(leftIn(window, headed));
    }
    return off;
}

// Where `header` stands off the cards under it (the contents of `cards`),
// left (its first control or its title) or right (its last action).
QStringList headerOff(QWidget &window, const QWidget *header, const QWidget *cards)
{
    QStringList off;
    if (!header || !cards || !header->isVisibleTo(&window) || !cards->isVisibleTo(&window))
        return off;
    const QRect inner(cards->mapTo(&window, cards->contentsRect().topLeft()), cards->contentsRect().size());
    int left = INT_MAX;
    int right = INT_MIN;
    for (QWidget *w : header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // An action's outset (its focus ring's room) is not the action.
        if (!w->isVisibleTo(&window) || qobject_cast<Outset *>(w))
            continue;
        left = std::min(left, leftIn(window, w));
        right = std::max(right, leftIn(window, w) + w->width() - 1);
    }
    if (left != inner.left())
        off << u"the header begins at %1, the cards at %2"_s.arg(left).arg(inner.left());
    if (right != inner.right())
        off << u"the header ends at %1, the cards at %2"_s.arg(right).arg(inner.right());
    return off;
}

// Where a page's header stands off its cards: the report pane's and the
// report's own page, a payslip's, the notifications'.
QStringList headersOff(QWidget &window)
{
    QStringList off;
    for (auto *view : window.findChildren<employee::ReportDetailView *>()) {
        if (view->isVisibleTo(&window))
            off += headerOff(window, view->paneHeader() ? view->paneHeader() : view->findChild<employee::PushedBar *>(),
                             view->detailBody());
    }
    for (auto *screen : window.findChildren<employee::PayslipDetailScreen *>()) {
        if (screen->isVisibleTo(&window) && !screen->slipBody())
            off << u"the payslip page shows no slip"_s;
        else if (screen->isVisibleTo(&window))
            off += headerOff(window, screen->bar(), screen->slipBody());
    }
    for (auto *screen : window.findChildren<employee::NotificationsScreen *>()) {
        if (screen->isVisibleTo(&window))
            off += headerOff(window, screen->bar(), screen->column());
    }
    return off;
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
    void headingsKeepTheCardsInsets_data();
    void headingsKeepTheCardsInsets();
    void headersFollowANarrowedWindow();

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

void tst_EmployeePictures::headingsKeepTheCardsInsets_data()
{
    QTest::addColumn<int>("width");
    for (const int width : {360, 400, 600, 840, 1056, 1280, 1920})
        QTest::addRow("%d", width) << width;
}

// A section's heading (an overline) starts where what it heads starts, and a
// page's header keeps the insets of the cards under it, on every page.
void tst_EmployeePictures::headingsKeepTheCardsInsets()
{
    QFETCH(int, width);
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(width, kHeight));
    QStringList off;
    int headings = 0;
    for (const QString &location : kEmployeePages) {
        QVERIFY2(app.open(location), qPrintable(location));
        driver.advance(3000);
        app.settle();
        driver.advance(3000);
        for (auto *heading : app.window.findChildren<employee::Overline *>())
            headings += heading->isVisibleTo(&app.window) ? 1 : 0;
        for (const QString &fault : headingsOff(app.window) + headersOff(app.window))
            off << location + u": "_s + fault;
    }
    QVERIFY(headings > 0);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(u"\n"_s)));
}

// A header lined up with wide cards never holds the window wide: narrowed
// from 1920 to 360 px, the page fits and its header stands on the narrow cards.
void tst_EmployeePictures::headersFollowANarrowedWindow()
{
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(1920, kHeight));
    for (const QString &location : {u"/payslips/2025-05"_s, u"/notifications"_s, u"/reports/2025-06-06"_s}) {
        app.window.resize(1920, kHeight);
        QVERIFY2(app.open(location), qPrintable(location));
        driver.advance(3000);
        app.settle();
        app.window.resize(360, kHeight);
        driver.advance(3000);
        app.settle();
        QCOMPARE(app.window.width(), 360);
        QVERIFY2(app.window.minimumSizeHint().width() <= 360, qPrintable(location));
        const QStringList off = headersOff(app.window);
        QVERIFY2(off.isEmpty(), qPrintable(location + u": "_s + off.join(u"\n"_s)));
    }
}

QTEST_MAIN(tst_EmployeePictures)
#include "tst_employee_pictures.moc"
