#include "ManualAnimationDriver.h"
#include "Picture.h"
#include "features/employee/garden_art/GardenPlant.h"
#include "features/employee/garden_art/Looping.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/today/GardenCard.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/AmbientTicker.h"
#include "ui/LayerCache.h"

#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

GardenModel monday()
{
    GardenModel m;
    m.today = QDate(2025, 6, 9);
    m.frame = 20; // June 2025: 21 working days, more than a bouquet holds
    m.bloomsThisMonth = 5;
    m.streak = 4;
    m.words = 9;
    return m;
}

GardenCardData cardData(const GardenModel &m)
{
    // Filed at a time, as a filed day is: the line reads whole.
    return {m, GardenPrefs{}, u"Asha"_s, FiledInfo{u"9:00 AM"_s, u"11:59 PM"_s}, std::optional(u"Meera"_s), false};
}

// The garden's looks worth keeping: the bud, the bloom and the sleeping mascot.
GardenModel modelOf(const QString &state)
{
    GardenModel m = monday();
    if (state == u"bloom"_s) {
        m.filedToday = true;
        m.streak = 12;
        m.bloomsThisMonth = 20;
    } else if (state == u"sleepy"_s) {
        m.context = TodayContext::missed;
        m.missed = MissedDay{u"2025-06-06"_s, true, true};
        m.shieldsLeft = 1;
    }
    return m;
}

QImage renderAt(QWidget &w, qreal dpr)
{
    QImage image(w.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Records what a widget repaints.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

qint64 areaOf(const QRegion &region)
{
    qint64 area = 0;
    for (const QRect &r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

// What the window shows now: its backing store as the platform holds it.
QImage onScreen(QWidget &w)
{
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// How the garden card looks, still and in motion: kept as references so that
// any change to how it is painted and cached shows up as a changed picture.
class tst_GardenFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        Accessibility::setInstance(&m_a11y);
        m_driver = new ManualAnimationDriver(this);
        // One endless animation keeps the driver ticking for the whole run.
        m_keepTicking = new QVariantAnimation(this);
        m_keepTicking->setStartValue(0.0);
        m_keepTicking->setEndValue(1.0);
        m_keepTicking->setDuration(1000);
        m_keepTicking->setLoopCount(-1);
        m_keepTicking->start();
        m_driver->advance(100);
    }
    void cleanupTestCase() { Accessibility::setInstance(nullptr); }
    void cleanup()
    {
        theme().setAppearance(Appearance::light);
        m_a11y.setSystemReducedMotion(false);
    }

    void looksAsBefore_data();
    void looksAsBefore();

    void loopsTickOnlyWhileSeen();
    void oneTickerAtTwentyFourFrames();
    void framesRepaintOnlyWhatMoved();
    void cachedLayersFollowChanges_data();
    void cachedLayersFollowChanges();
    void themeSwitchEqualsBuiltInTheme_data();
    void themeSwitchEqualsBuiltInTheme();

private:
    SettableAccessibility m_a11y;
    ManualAnimationDriver *m_driver = nullptr;
    QVariantAnimation *m_keepTicking = nullptr;
};

void tst_GardenFrames::looksAsBefore_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("ms"); // -1: still, under reduced motion
    for (const QString &state : {u"bud"_s, u"bloom"_s, u"sleepy"_s})
        for (const bool dark : {false, true})
            for (const int ms : {-1, 960}) {
                const QString name =
                    state + (dark ? u"_dark"_s : u"_light"_s) + (ms < 0 ? u"_still"_s : u"_%1ms"_s.arg(ms));
                QTest::newRow(qPrintable(name)) << state << dark << ms;
            }
}

void tst_GardenFrames::looksAsBefore()
{
    QFETCH(QString, state);
    QFETCH(bool, dark);
    QFETCH(int, ms);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    m_a11y.setSystemReducedMotion(ms < 0);
    GardenCard card({}, {});
    card.setData(cardData(modelOf(state)));
    card.resize(440, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    m_driver->advance(0);
    if (ms > 0)
        m_driver->advance(ms);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    VUV_EXPECT_PICTURE(name, renderAt(card, 1));
    // Sharpness at double density is the still card's to show; in motion the
    // same layers are drawn, and one density keeps the references small.
    if (ms < 0)
        VUV_EXPECT_PICTURE(name + u"@2x"_s, renderAt(card, 2));
}

// A loop takes frames only while its widget can be seen, and the shared
// ticker, with the animation timer, stops when no loop is left on show.
void tst_GardenFrames::loopsTickOnlyWhileSeen()
{
    AmbientTicker &ticker = AmbientTicker::instance();
    QWidget window;
    window.resize(100, 100);
    auto *owner = new QWidget(&window);
    owner->resize(20, 20);
    Looping loop(owner, {.period = 2000ms});
    QSignalSpy frames(&loop, &Looping::valueChanged);
    const auto ticksOver = [&](int ms) {
        frames.clear();
        m_driver->advance(ms);
        return frames.size();
    };
    QCOMPARE(ticksOver(300), 0); // never shown
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(ticksOver(300) > 0);
    QCOMPARE(ticker.state(), QAbstractAnimation::Running);

    const auto stillWhile = [&](const char *what, const std::function<void()> &leave,
                                const std::function<void()> &back) {
        leave();
        const qreal held = loop.value();
        QVERIFY2(ticksOver(500) == 0, what);
        QVERIFY2(loop.isPaused() || !loop.isRunning(), what);
        QVERIFY2(ticker.state() == QAbstractAnimation::Stopped, what);
        QVERIFY2(loop.value() == held, what);
        back();
        QVERIFY2(ticksOver(300) > 0, what);
    };
    // Another branch in front: the owner is hidden.
    stillWhile(
        "hidden", [&] { owner->hide(); }, [&] { owner->show(); });
    // The whole window hidden (unmapped): it is no longer exposed.
    stillWhile(
        "unmapped",
        [&] {
            window.hide();
            QTRY_VERIFY(!window.windowHandle()->isExposed());
        },
        [&] {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        });
    stillWhile(
        "minimised",
        [&] {
            window.setWindowState(Qt::WindowMinimized);
            QCoreApplication::processEvents();
        },
        [&] {
            window.setWindowState(Qt::WindowNoState);
            QCoreApplication::processEvents();
        });
    stillWhile(
        "reduced motion", [&] { m_a11y.setSystemReducedMotion(true); }, [&] { m_a11y.setSystemReducedMotion(false); });

    // Shown but never mapped: visible to the widget tree, not exposed.
    QWidget ghost;
    ghost.setAttribute(Qt::WA_DontShowOnScreen);
    Looping unseen(&ghost, {.period = 2000ms});
    QSignalSpy unseenFrames(&unseen, &Looping::valueChanged);
    ghost.show();
    QVERIFY(ghost.isVisible());
    m_driver->advance(300);
    QCOMPARE(unseenFrames.size(), 0);
}

// All the loops of a card share one ticker, which samples them at 24 frames
// a second, each repaint pass serving every loop at once.
void tst_GardenFrames::oneTickerAtTwentyFourFrames()
{
    theme().setAppearance(Appearance::dark); // fireflies too
    GardenCard card({}, {});
    card.setData(cardData(modelOf(u"sleepy"_s)));
    card.resize(440, card.sizeHint().height());
    PaintSpy paints(&card);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    m_driver->advance(100);
    // The plant's sway and bud, the mascot's bob and two "z" marks, six
    // fireflies and the streak's flame.
    QCOMPARE(AmbientTicker::instance().loopCount(), 12);
    const qint64 before = AmbientTicker::instance().frames();
    paints.regions.clear();
    for (int i = 0; i < 1000 / 16; ++i)
        m_driver->advance(16); // a paint after every frame of the animation timer
    const qint64 frames = AmbientTicker::instance().frames() - before;
    QVERIFY2(frames >= 22 && frames <= 26, qPrintable(QString::number(frames)));
    QVERIFY2(paints.regions.size() <= frames + 1, qPrintable(QString::number(paints.regions.size())));
}

// A frame repaints where the moving parts were and are, not the whole card;
// and what the window shows after many such frames is exactly a full paint.
void tst_GardenFrames::framesRepaintOnlyWhatMoved()
{
    theme().setAppearance(Appearance::dark);
    GardenCard card({}, {});
    card.setData(cardData(modelOf(u"sleepy"_s)));
    card.resize(440, card.sizeHint().height());
    PaintSpy paints(&card);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    m_driver->advance(100);
    paints.regions.clear();
    for (int i = 0; i < 150; ++i)
        m_driver->advance(32);
    QVERIFY(paints.regions.size() > 100);
    const qint64 whole = qint64(card.width()) * card.height();
    qint64 largest = 0;
    for (const QRegion &region : std::as_const(paints.regions))
        largest = std::max(largest, areaOf(region));
    // The plant, the mascot and the flies' small boxes: well under half the card.
    QVERIFY2(largest < whole * 45 / 100, qPrintable(u"%1 of %2"_s.arg(largest).arg(whole)));

    // No trace left behind: the window equals a fresh paint of the same
    // moment. The plant and the mascot are left out: they are painted again
    // only once they have moved half a pixel, so the screen may lag the
    // fresh paint by less than that.
    QImage shown = onScreen(card);
    QImage fresh = card.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (QWidget *figure :
         {static_cast<QWidget *>(card.findChild<GardenPlant *>()), static_cast<QWidget *>(card.mascot())}) {
        QVERIFY(figure);
        const QRect box(figure->mapTo(&card, QPoint()), figure->size());
        for (QImage *image : {&shown, &fresh}) {
            QPainter p(image);
            p.fillRect(box, Qt::black);
        }
    }
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY2(differingShare(shown, fresh, 2) == 0, qPrintable(QString::number(differingShare(shown, fresh, 2))));
}

void tst_GardenFrames::cachedLayersFollowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("theme") << u"theme"_s;
    QTest::newRow("size") << u"size"_s;
    QTest::newRow("garden") << u"garden"_s;
}

// The still layers are painted once and kept; a change of what they show
// paints them again, so that the card then equals a paint made from nothing.
void tst_GardenFrames::cachedLayersFollowChanges()
{
    QFETCH(QString, change);
    m_a11y.setSystemReducedMotion(true); // still figures: the two paints are of the same moment
    GardenModel model = modelOf(u"bud"_s);
    GardenCard card({}, {});
    card.setData(cardData(model));
    card.resize(440, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    (void)card.grab();
    const int rebuilds = card.background().rebuilds();
    if (change == u"theme"_s) {
        theme().setAppearance(Appearance::dark);
    } else if (change == u"size"_s) {
        card.resize(520, card.height() + 40);
    } else {
        model.today = QDate(2025, 10, 9); // another month's flower
        model.bloomsThisMonth = 2;
        card.setData(cardData(model));
    }
    QCoreApplication::processEvents(); // the new texts laid out
    const QImage cached = card.grab().toImage();
    if (change != u"garden"_s)
        QCOMPARE(card.background().rebuilds(), rebuilds + 1);

    LayerCache::setEnabled(false);
    QPixmapCache::clear();
    GardenCard fresh({}, {});
    fresh.setData(cardData(model));
    fresh.resize(card.size());
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCoreApplication::processEvents();
    const QImage uncached = fresh.grab().toImage();
    LayerCache::setEnabled(true);
    QCOMPARE(cached.size(), uncached.size());
    QVERIFY2(differingShare(cached, uncached, 1) == 0,
             qPrintable(QString::number(differingShare(cached, uncached, 1))));
}

void tst_GardenFrames::themeSwitchEqualsBuiltInTheme_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("toDark");
    for (const QString &state : {u"bud"_s, u"bloom"_s, u"sleepy"_s})
        for (const bool toDark : {true, false})
            QTest::newRow(qPrintable(state + (toDark ? u" to dark"_s : u" to light"_s))) << state << toDark;
}

// A card on show when the theme switches looks as one built in the new
// theme: every colour of it, the call to action and the pot's name too.
void tst_GardenFrames::themeSwitchEqualsBuiltInTheme()
{
    QFETCH(QString, state);
    QFETCH(bool, toDark);
    m_a11y.setSystemReducedMotion(true); // still figures: the two paints are of the same moment
    theme().setAppearance(toDark ? Appearance::light : Appearance::dark);
    const GardenCardData data = cardData(modelOf(state));
    GardenCard switched({}, {});
    switched.setData(data);
    switched.resize(440, switched.sizeHint().height());
    switched.show();
    QVERIFY(QTest::qWaitForWindowExposed(&switched));
    (void)switched.grab();
    theme().setAppearance(toDark ? Appearance::dark : Appearance::light);
    QCoreApplication::processEvents();
    const QImage after = switched.grab().toImage();

    GardenCard built({}, {});
    built.setData(data);
    built.resize(switched.size());
    built.show();
    QVERIFY(QTest::qWaitForWindowExposed(&built));
    QCoreApplication::processEvents();
    const QImage fresh = built.grab().toImage();
    QCOMPARE(after.size(), fresh.size());
    const double share = differingShare(after, fresh, 1);
    if (share != 0) {
        after.save(QDir::temp().filePath(u"garden_switched.png"_s));
        fresh.save(QDir::temp().filePath(u"garden_built.png"_s));
    }
    QVERIFY2(share == 0, qPrintable(QString::number(share)));
}

QTEST_MAIN(tst_GardenFrames)
#include "tst_garden_frames.moc"
