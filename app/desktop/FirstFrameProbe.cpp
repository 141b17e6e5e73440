#include "FirstFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace vuv::host {

namespace {

// The peak resident set so far, in kB ("VmHWM" of /proc/self/status).
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class Probe final : public QObject
{
public:
    Probe(QByteArray widgetClass, QObject *parent) : QObject(parent), m_class(std::move(widgetClass)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType() &&
            watched->inherits(m_class.constData())) {
            m_seen = true;
            m_widget = static_cast<QWidget *>(watched);
            // The paint pass ends with the flush to the window; a zero timer
            // runs once that pass has returned to the event loop.
            QTimer::singleShot(0, this, &Probe::report);
        }
        return false;
    }

private:
    void report()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-frame steady_ns=%lld peak_rss_kb=%ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    peakRssKb());
        std::fflush(stdout);
        traceStart("first frame of the watched widget");
        QCoreApplication::instance()->removeEventFilter(this);
        const QString grabTo = qEnvironmentVariable("VUV_FIRST_FRAME_GRAB");
        if (grabTo.isEmpty()) {
            if (qgetenv("VUV_FIRST_FRAME_EXIT") == "1")
                std::_Exit(0);
            return;
        }
        // The page may still be fading in over the one before: the picture is
        // taken once that has settled.
        QTimer::singleShot(2000, this, [this, grabTo] {
            if (m_widget)
                m_widget->window()->grab().save(grabTo);
            if (qgetenv("VUV_FIRST_FRAME_EXIT") == "1")
                std::_Exit(0);
        });
    }

    QByteArray m_class;
    QPointer<QWidget> m_widget;
    bool m_seen = false;
};

} // namespace

void installFirstFrameProbe(QCoreApplication &app)
{
    const QByteArray widgetClass = qgetenv("VUV_FIRST_FRAME");
    if (widgetClass.isEmpty())
        return;
    app.installEventFilter(new Probe(widgetClass, &app));
}

void traceStart(const char *what)
{
    static const bool on = qgetenv("VUV_START_TRACE") == "1";
    if (!on)
        return;
    // Measured from the first call, which main() makes first thing; the time
    // before main() (loading the libraries) is what the benchmark's total
    // has on top.
    // The steady clock's own reading is printed too, so that a caller that
    // noted the time of exec can tell how long the libraries took to load.
    const auto now = std::chrono::steady_clock::now();
    static const auto first = now;
    const std::chrono::duration<double, std::milli> since = now - first;
    std::fprintf(
        stderr, "start %7.1f ms  %s  steady_ns=%lld\n", since.count(), what,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count()));
}

} // namespace vuv::host
