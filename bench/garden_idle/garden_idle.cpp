// garden_idle: what the garden costs while nobody does anything. A rich
// garden card (20 blooms, the night look with its fireflies, the sleeping
// mascot with its "z" marks, the bud, the streak's flame) animates on Qt's
// real timers, offscreen at device pixel ratio 2.
//
// It prints, in this order:
// - the frames and the process CPU time per second (every thread: the raster
//   engine's pool too) of the first ten seconds from the moment the card is
//   shown, first paints and the building of every cached layer and figure
//   frame included, and that CPU per second ÷ one full paint (`first ratio`);
// - the same for the ten seconds of the steady state: measured after the card
//   has been shown, its caches dropped for the full paints below, and then
//   animated again for longer than the longest ambient period (the plant's
//   sway, 6 s) with the real timer, so every cached frame and look is built
//   again before, as for someone who leaves the page open;
// - the CPU time of one full paint of the same card from nothing (caches
//   dropped) and of a repaint of all of it with its caches warm;
// - the frames and CPU time per second while the window is minimised and
//   while it is unmapped (not exposed);
// - last ratio=<CPU per second of the steady ten seconds ÷ CPU of one full
//   paint> (target ≤ 6: a second of idle motion costs at most six paints of
//   the whole card; it was about the frame rate, ~60, when every frame
//   painted the whole card).
//
//   cmake --build build-release --target garden_idle
//   build-release/bench/garden_idle/garden_idle
#include "features/employee/today/GardenCard.h"
#include "platform/accessibility/Accessibility.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/AmbientTicker.h"
#include "ui/LayerCache.h"

#include <QApplication>
#include <QEventLoop>
#include <QMap>
#include <QPaintEvent>
#include <QPixmapCache>
#include <QTextStream>
#include <QTimer>

#include <ctime>

using namespace vuv;
using namespace vuv::employee;

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Counts the window's repaint passes: one per frame that painted anything.
class FrameCounter : public QObject
{
public:
    int frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++frames;
        return QObject::eventFilter(watched, event);
    }
};

// With VUV_BENCH_PAINTS=1: which widgets paint how much, to see where a frame
// goes; with 2, each widget apart; with 3, also the rectangles of the card's
// first few repaints.
class PaintCounter : public QObject
{
public:
    QMap<QString, QPair<int, qint64>> paints;
    // Each widget apart, by its place in the window, not only by its class.
    bool detailed = false;
    // With VUV_BENCH_PAINTS=3, the rectangles of the first frames' repaint of `window`.
    QObject *window = nullptr;
    int dumpRegions = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QString name = QString::fromLatin1(watched->metaObject()->className());
            if (detailed)
                if (auto *w = qobject_cast<QWidget *>(watched))
                    name += QStringLiteral(" at %1,%2 %3x%4")
                                .arg(w->mapTo(w->window(), QPoint()).x())
                                .arg(w->mapTo(w->window(), QPoint()).y())
                                .arg(w->width())
                                .arg(w->height());
            if (dumpRegions > 0 && watched == window) {
                --dumpRegions;
                QString rects;
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    rects += QStringLiteral(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                qInfo("frame region:%s", qPrintable(rects));
            }
            auto &entry = paints[name];
            ++entry.first;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                entry.second += qint64(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Measure
{
    double frameRate;
    double cpuPerSecond;
    // Frames the ambient ticker handed out, per second.
    double tickRate;
};

Measure measure(FrameCounter &counter, int ms)
{
    const qint64 ticks = AmbientTicker::instance().frames();
    counter.frames = 0;
    const double start = cpuSeconds();
    runFor(ms);
    const double cpu = cpuSeconds() - start;
    return {counter.frames * 1000.0 / ms, cpu * 1000.0 / ms,
            (AmbientTicker::instance().frames() - ticks) * 1000.0 / ms};
}

// One full paint of the card, everything in it, as a frame cost before the
// card kept anything: each paint starts from nothing, with the still layers
// and the figures' frames not kept (LayerCache off, as the tests' "paint made
// from nothing") and the pre-painted figures dropped from QPixmapCache.
// Only what every widget of the program shares stays warm: the glyphs and
// the blurred shadow pictures. With `cached`, the same repaint with every
// cache warm, for comparison: what a frame would cost if it repainted the
// whole card. Measured over many, on a loaded machine a single one says little.
double fullPaintSeconds(QWidget &card, bool cached)
{
    constexpr int paints = 60;
    if (cached)
        card.repaint(); // caches filled again
    double spent = 0;
    for (int i = 0; i < paints; ++i) {
        if (!cached)
            QPixmapCache::clear();
        LayerCache::setEnabled(cached);
        const double start = cpuSeconds();
        card.repaint();
        spent += cpuSeconds() - start;
    }
    LayerCache::setEnabled(true);
    return spent / paints;
}

GardenModel richGarden()
{
    GardenModel m;
    m.today = QDate(2025, 6, 27);
    m.frame = 22;
    m.bloomsThisMonth = 20;
    m.streak = 19;
    m.words = 9;
    m.context = TodayContext::missed;
    m.missed = MissedDay{QStringLiteral("2025-06-26"), true, true};
    m.shieldsLeft = 1;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    // --hold: only show the card on the real display and keep it there, for
    // watching the process from outside (pidstat under Xvfb, with the window
    // mapped and then unmapped by xdotool).
    const bool hold = argc > 1 && qstrcmp(argv[1], "--hold") == 0;
    if (!hold) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_SCALE_FACTOR", "2");
    }
    QApplication app(argc, argv);
    if (!registerFonts())
        return 1;
    SettableAccessibility a11y;
    a11y.setSystemReducedMotion(false);
    Accessibility::setInstance(&a11y);
    theme().setAppearance(Appearance::dark);

    GardenCard card({}, {});
    card.setData({richGarden(), GardenPrefs{}, QStringLiteral("Asha"), FiledInfo{}, QStringLiteral("Meera"), false});
    card.resize(440, card.sizeHint().height());
    FrameCounter counter;
    card.installEventFilter(&counter);
    card.setWindowTitle(QStringLiteral("garden_idle"));
    card.show();
    if (hold) {
        const int rc = app.exec();
        Accessibility::setInstance(nullptr);
        return rc;
    }
    // The first ten seconds, from the moment the card is shown.
    const Measure first = measure(counter, 10000);

    const double fullPaint = fullPaintSeconds(card, false);
    const double cachedPaint = fullPaintSeconds(card, true);
    // The full paints dropped every cache: animate for longer than the
    // longest ambient period, so each look of every figure is painted again
    // before the steady state is measured.
    constexpr int kLongestPeriodMs = 6000;
    runFor(kLongestPeriodMs + 2000);

    PaintCounter paintCounter;
    paintCounter.detailed = qEnvironmentVariableIntValue("VUV_BENCH_PAINTS") > 1;
    paintCounter.window = &card;
    paintCounter.dumpRegions = qEnvironmentVariableIntValue("VUV_BENCH_PAINTS") > 2 ? 6 : 0;
    if (qEnvironmentVariableIntValue("VUV_BENCH_PAINTS"))
        app.installEventFilter(&paintCounter);
    const Measure steady = measure(counter, 10000);
    app.removeEventFilter(&paintCounter);

    card.showMinimized();
    runFor(200);
    const Measure minimised = measure(counter, 3000);
    card.showNormal();
    runFor(200);
    card.hide(); // unmapped: the window is not exposed
    runFor(200);
    const Measure unmapped = measure(counter, 3000);

    QTextStream out(stdout);
    out << "first ten seconds from show: frames per second " << first.frameRate << ", cpu ms per second "
        << first.cpuPerSecond * 1000 << ", first ratio " << first.cpuPerSecond / fullPaint << '\n';
    out << "steady state, ten seconds: frames per second " << steady.frameRate << ", ticker frames " << steady.tickRate
        << ", cpu ms per second " << steady.cpuPerSecond * 1000 << '\n';
    out << "cpu ms of one full paint: " << fullPaint * 1000 << '\n';
    out << "cpu ms of one full repaint, caches warm: " << cachedPaint * 1000 << '\n';
    out << "frames per second minimised: " << minimised.frameRate << ", ticker frames: " << minimised.tickRate
        << ", cpu ms per second: " << minimised.cpuPerSecond * 1000 << '\n';
    out << "frames per second unmapped: " << unmapped.frameRate << ", ticker frames: " << unmapped.tickRate
        << ", cpu ms per second: " << unmapped.cpuPerSecond * 1000 << '\n';
    for (auto it = paintCounter.paints.cbegin(); it != paintCounter.paints.cend(); ++it)
        out << "paints of " << it.key() << ": " << it->first << ", " << it->second << " px\n";
    out << "ratio=" << steady.cpuPerSecond / fullPaint << '\n';
    Accessibility::setInstance(nullptr);
    return 0;
}
