#include "ManualAnimationDriver.h"
#include "Picture.h"
#include "features/employee/today/GardenCard.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QTest>
#include <QVariantAnimation>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

GardenModel monday()
{
    GardenModel m;
    m.today = QDate(2025, 6, 9);
    m.frame = 21;
    m.bloomsThisMonth = 5;
    m.streak = 4;
    m.words = 9;
    return m;
}

GardenCardData cardData(const GardenModel &m)
{
    return {m, GardenPrefs{}, u"Asha"_s, FiledInfo{}, std::optional(u"Meera"_s), false};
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
    VUV_EXPECT_PICTURE(name + u"@2x"_s, renderAt(card, 2));
}

QTEST_MAIN(tst_GardenFrames)
#include "tst_garden_frames.moc"
