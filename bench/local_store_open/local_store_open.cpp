// What the integrity check at start costs: LocalStore::open (version check,
// quick check, WAL, schema) against the same file opened as the store was
// opened before the check (the connection, WAL, synchronous=FULL and the
// version read), alternately, on stores of three sizes:
//   typical  a few accounts' drafts and queued reports (a week of use)
//   heavy    three accounts, 60 drafts and 30 queued reports each, long reports
//   huge     5,000 long drafts (about 20 MB), far beyond any real use
// The store is opened on a thread of its own while the fonts load, so its
// time shows at start only where it outlasts them (some 60 ms).
//
//   build/bench/local_store_open/local_store_open [--runs 41]
//
// Prints the medians in ms and last "ratio=<open / open before the check>"
// of the heavy store. The file is in the page cache, as after the first run.
// Target: the check adds under 5 ms on the heavy store (about 0.5 ms here,
// 0.1 ms on the typical one, 25 to 80 ms on the huge one on a loaded machine).

#include "data/local/LocalStore.h"
#include "models/DprInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

vuv::DprInput longReport(const QString &day, int tasks)
{
    vuv::DprInput input{day,
                        {},
                        QStringLiteral("Crane booked for the afternoon only."),
                        QStringLiteral("Finish the level 3 slab and cure it.")};
    for (int t = 0; t < tasks; ++t)
        input.tasks.append(vuv::DprTask{QStringLiteral("Task %1").arg(t),
                                        QStringLiteral("Shuttering and rebar of grid %1, columns C1 to C12, checked "
                                                       "with the site engineer; 40% of the pour done.")
                                            .arg(t),
                                        vuv::TaskStatus::inProgress});
    return input;
}

void fill(const QString &dir, int accounts, int drafts, int queued, int tasks)
{
    vuv::LocalStore store = vuv::LocalStore::open(dir);
    store.database().exec(QStringLiteral("PRAGMA synchronous=OFF"));
    store.database().exec(QStringLiteral("BEGIN"));
    const QDate first(2020, 1, 1);
    for (int a = 0; a < accounts; ++a) {
        const vuv::LocalAccount account{QStringLiteral("https://hr.example.com"), QStringLiteral("e%1").arg(a)};
        for (int d = 0; d < drafts; ++d)
            store.saveDraft(account, longReport(first.addDays(d).toString(Qt::ISODate), tasks));
        for (int q = 0; q < queued; ++q)
            store.enqueue(account, longReport(first.addDays(drafts + q).toString(Qt::ISODate), tasks));
    }
    store.database().exec(QStringLiteral("COMMIT"));
}

// The store's open as it was before the check.
void openBefore(const QString &dir)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QDir(dir).filePath(vuv::LocalStore::kFileName).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA user_version;", nullptr, nullptr,
                 nullptr);
    sqlite3_close_v2(db);
}

struct Result
{
    double before = 0;
    double now = 0;
    qint64 bytes = 0;
};

Result measure(const QString &dir, int runs)
{
    std::vector<double> before;
    std::vector<double> now;
    for (int i = -1; i < runs; ++i) {
        auto t = Clock::now();
        openBefore(dir);
        const double b = msSince(t);
        t = Clock::now();
        {
            vuv::LocalStore store = vuv::LocalStore::open(dir);
        }
        const double n = msSince(t);
        if (i >= 0) {
            before.push_back(b);
            now.push_back(n);
        }
    }
    return {median(before), median(now), QFileInfo(QDir(dir).filePath(vuv::LocalStore::kFileName)).size()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 41;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = std::max(1, args[i + 1].toInt());

    struct Case
    {
        const char *name;
        int accounts, drafts, queued, tasks;
        // The huge store is opened fewer times: each open reads it whole.
        int runsDivisor;
    };
    const Case cases[] = {{"typical", 2, 5, 2, 4, 1}, {"heavy", 3, 60, 30, 10, 1}, {"huge", 1, 5000, 0, 25, 4}};
    double ratio = 0;
    for (const Case &c : cases) {
        QTemporaryDir dir;
        fill(dir.path(), c.accounts, c.drafts, c.queued, c.tasks);
        const Result r = measure(dir.path(), std::max(1, runs / c.runsDivisor));
        std::printf("%-8s %9lld bytes  open before the check %7.2f ms  open now %7.2f ms  added %6.2f ms\n", c.name,
                    static_cast<long long>(r.bytes), r.before, r.now, r.now - r.before);
        if (qstrcmp(c.name, "heavy") == 0)
            ratio = r.now / r.before;
    }
    std::printf("ratio=%.2f\n", ratio);
    return 0;
}
