// Start-up time of vozivida against a bare Qt Widgets window.
//
// Each program is started alternately (one warm-up pair first, not counted),
// every run with a throwaway HOME and XDG folders, hence no saved session,
// and no session bus unless --session-bus keeps the caller's. A run is timed from just before the process is started to
// the moment the program reports its first flushed frame of the watched widget
// (the connect screen for vozivida, the window itself for the baseline); the
// program reports its peak resident set at that moment too. The medians are
// printed, and last "ratio=<vozivida / bare>". The bare window with one line of
// text (bare --text) is started in turn too and printed for reference.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build-release/bench/startup/bench_startup --platform xcb
//   build-release/bench/startup/bench_startup --platform offscreen --runs 30
//   xvfb-run -a dbus-run-session build-release/bench/startup/bench_startup --session-bus
//
// Targets: ratio <= 1.2 on an idle machine, and vozivida's peak RSS at most
// 45 MB above the baseline's; both are printed with pass or FAIL.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr double kTargetRatio = 1.2;
constexpr double kTargetRssAboveMb = 45;

struct Program
{
    const char *label;
    QString path;
    QByteArray watchedClass;
    QStringList arguments = {};
};

struct Sample
{
    double ms = 0;
    double rssMb = 0;
};

struct Options
{
    QString platform = QStringLiteral("xcb");
    int runs = 21;
    // Keep the caller's session bus (run the benchmark under dbus-run-session
    // for a desktop-like start) instead of starting with none.
    bool sessionBus = false;
};

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

QProcessEnvironment freshEnvironment(const QString &root, const Options &options, const Program &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No desktop session, and unless asked otherwise no session bus either.
    for (const char *name : {"SESSION_MANAGER", "XDG_SESSION_ID", "VUV_START_TRACE", "VUV_FIRST_FRAME_GRAB"})
        env.remove(QString::fromLatin1(name));
    if (!options.sessionBus)
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (options.platform != QLatin1String("xcb"))
        env.remove(QStringLiteral("DISPLAY"));
    const std::pair<const char *, const char *> dirs[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &[name, folder] : dirs) {
        const QString path = QDir(root).filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QString::fromLatin1(name), path);
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), options.platform);
    env.insert(QStringLiteral("VUV_FIRST_FRAME"), QString::fromLatin1(program.watchedClass));
    return env;
}

// One start: the time to the reported first frame and the peak RSS then.
std::optional<Sample> startOnce(const Program &program, const Options &options)
{
    QTemporaryDir root;
    if (!root.isValid())
        return std::nullopt;
    QProcess process;
    process.setProcessEnvironment(freshEnvironment(root.path(), options, program));
    process.setProgram(program.path);
    process.setArguments(program.arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());

    const auto started = std::chrono::steady_clock::now();
    process.start();
    if (!process.waitForStarted(10000)) {
        std::fprintf(stderr, "%s: could not start %s\n", program.label, qPrintable(program.path));
        return std::nullopt;
    }
    std::optional<Sample> sample;
    QByteArray buffer;
    const auto deadline = started + std::chrono::seconds(30);
    while (!sample && std::chrono::steady_clock::now() < deadline) {
        if (!process.waitForReadyRead(1000)) {
            if (process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        buffer += process.readAllStandardOutput();
        for (const QByteArray &line : buffer.split('\n')) {
            if (!line.startsWith("first-frame "))
                continue;
            long long stampNs = -1;
            long rssKb = -1;
            if (std::sscanf(line.constData(), "first-frame steady_ns=%lld peak_rss_kb=%ld", &stampNs, &rssKb) == 2) {
                const auto startNs =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
                sample = Sample{double(stampNs - startNs) / 1e6, double(rssKb) / 1024.0};
            }
        }
    }
    process.kill();
    process.waitForFinished(10000);
    if (!sample)
        std::fprintf(stderr, "%s: no first frame reported\n", program.label);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<Options> parse(const QStringList &args)
{
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--platform") && i + 1 < args.size()) {
            options.platform = args.at(++i);
        } else if (arg == QLatin1String("--runs") && i + 1 < args.size()) {
            options.runs = std::max(1, args.at(++i).toInt());
        } else if (arg == QLatin1String("--session-bus")) {
            options.sessionBus = true;
        } else {
            std::fprintf(stderr, "usage: %s [--platform xcb|offscreen] [--runs N] [--session-bus]\n",
                         qPrintable(args.at(0)));
            return std::nullopt;
        }
    }
    if (options.sessionBus && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "--session-bus needs one: run under dbus-run-session\n");
        return std::nullopt;
    }
    if (options.platform == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "xcb needs a display: run under xvfb-run, or pass --platform offscreen\n");
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parse(QCoreApplication::arguments());
    if (!options)
        return 2;

    const Program ours{"vozivida", QStringLiteral(VUV_PROGRAM), "vuv::ConnectScreen"};
    const Program bare{"bare", QStringLiteral(VUV_BARE_PROGRAM), "QWidget"};
    const Program text{"text", QStringLiteral(VUV_BARE_PROGRAM), "QWidget", {QStringLiteral("--text")}};
    std::printf("startup: platform %s, %s, %d runs each, alternating; load average before %s\n",
                qPrintable(options->platform), options->sessionBus ? "session bus" : "no session bus", options->runs,
                qPrintable(loadAverage()));

    // Warm the page cache and the font caches of the machine; not counted.
    if (!startOnce(bare, *options) || !startOnce(text, *options) || !startOnce(ours, *options))
        return 1;

    std::vector<double> oursMs, bareMs, textMs, oursRss, bareRss;
    for (int i = 0; i < options->runs; ++i) {
        const std::optional<Sample> b = startOnce(bare, *options);
        const std::optional<Sample> t = startOnce(text, *options);
        const std::optional<Sample> o = startOnce(ours, *options);
        if (!b || !t || !o)
            return 1;
        bareMs.push_back(b->ms);
        bareRss.push_back(b->rssMb);
        textMs.push_back(t->ms);
        oursMs.push_back(o->ms);
        oursRss.push_back(o->rssMb);
    }

    const auto minMax = [](const std::vector<double> &v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return std::pair{*lo, *hi};
    };
    const auto [oursLo, oursHi] = minMax(oursMs);
    const auto [bareLo, bareHi] = minMax(bareMs);
    const auto [textLo, textHi] = minMax(textMs);
    std::printf("load average after %s\n", qPrintable(loadAverage()));
    std::printf("vozivida first frame of the connect screen: median %.1f ms (min %.1f, max %.1f), "
                "peak RSS median %.1f MB\n",
                median(oursMs), oursLo, oursHi, median(oursRss));
    std::printf("bare window first frame:                    median %.1f ms (min %.1f, max %.1f), "
                "peak RSS median %.1f MB\n",
                median(bareMs), bareLo, bareHi, median(bareRss));
    std::printf("bare window with one line of text:          median %.1f ms (min %.1f, max %.1f)\n", median(textMs),
                textLo, textHi);
    const double rssAbove = median(oursRss) - median(bareRss);
    std::printf("peak RSS above bare: %.1f MB (target <= %.0f): %s\n", rssAbove, kTargetRssAboveMb,
                rssAbove <= kTargetRssAboveMb ? "pass" : "FAIL");
    // For reading the ratio: the least any page with text takes against the
    // bare window, on this machine and in this run.
    std::printf("one line of text against the bare window: %.2f\n", median(textMs) / median(bareMs));
    const double ratio = median(oursMs) / median(bareMs);
    std::printf("first frame against the bare window's: %.2f (target <= %.1f): %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "pass" : "FAIL");
    std::printf("ratio=%.2f\n", ratio);
    return 0;
}
