// The report editor's draft write against the disk's own cost: a draft
// (DprInput → JSON → LocalStore::saveDraft, WAL with synchronous=FULL as the
// program opens it) written 2,000 times, and the same bytes written 2,000
// times by a bare prepared INSERT OR REPLACE with the same pragmas in a
// second database of the same folder, the two taken in turns. The sync of
// each commit dominates both. Target: the typical draft's p99 at most 1.3
// times the bare INSERT's.

#include "data/local/LocalStore.h"
#include "models/DprInput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

constexpr int kWrites = 2000;
constexpr double kTarget = 1.3;

using Clock = std::chrono::steady_clock;

struct Stats
{
    double p50 = 0;
    double p99 = 0;
    double max = 0;
    // The processor time the writing thread spent per write, in
    // microseconds: what the write itself costs, which a busy disk's waits
    // do not blur.
    double cpuUs = 0;
};

// Wall and processor time of each write.
struct Samples
{
    std::vector<double> ms;
    double cpuNs = 0;

    Stats stats() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double q) {
            return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
        };
        return {at(0.50), at(0.99), sorted.back(), cpuNs / double(ms.size()) / 1000.0};
    }
};

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

template<typename Write>
void timed(Samples &samples, Write &&write)
{
    const qint64 cpu = threadCpuNs();
    const auto start = Clock::now();
    write();
    samples.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    samples.cpuNs += double(threadCpuNs() - cpu);
}

vuv::DprInput typicalDraft()
{
    vuv::DprInput input;
    input.reportDate = QStringLiteral("2025-03-14");
    for (int i = 0; i < 8; ++i)
        input.tasks << vuv::DprTask{QStringLiteral("Client follow-up %1").arg(i + 1),
                                    QStringLiteral("Called the two new leads, sent the revised quote and noted what "
                                                   "they asked for in the tracker. Next call on Monday (%1).")
                                        .arg(i),
                                    vuv::TaskStatus::inProgress};
    input.roadblocks = QStringLiteral("Waiting on the banner copy from marketing.");
    input.planTomorrow = QStringLiteral("Ship the banners, start the blog SEO audit and review the stock sheet.");
    return input;
}

vuv::DprInput draftAtTheLimits()
{
    vuv::DprInput input;
    input.reportDate = QStringLiteral("2025-03-14");
    for (int i = 0; i < 30; ++i)
        input.tasks << vuv::DprTask{QString(240, QChar(u'n')), QString(2000, QChar(u'd')), vuv::TaskStatus::delayed};
    input.roadblocks = QString(3000, QChar(u'r'));
    input.planTomorrow = QString(3000, QChar(u'p'));
    return input;
}

bool check(int rc, sqlite3 *db)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    return false;
}

// The baseline: the draft's bytes, made once, written by a prepared INSERT OR
// REPLACE into a database of the same schema and pragmas.
class BareInsert
{
public:
    BareInsert(const QString &path, const QByteArray &schema)
    {
        sqlite3_open(path.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, schema.constData(), nullptr, nullptr, nullptr);
        check(sqlite3_prepare_v2(m_db, "INSERT OR REPLACE INTO drafts VALUES(?,?,?,?,?)", -1, &m_st, nullptr), m_db);
    }
    ~BareInsert()
    {
        sqlite3_finalize(m_st);
        sqlite3_close(m_db);
    }
    BareInsert(const BareInsert &) = delete;
    BareInsert &operator=(const BareInsert &) = delete;

    void use(const vuv::DprInput &input)
    {
        m_day = input.reportDate.toUtf8();
        m_payload = QJsonDocument(input.toJson()).toJson(QJsonDocument::Compact);
        m_stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    }

    void write()
    {
        sqlite3_reset(m_st);
        sqlite3_bind_text(m_st, 1, m_server.constData(), int(m_server.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 2, m_account.constData(), int(m_account.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 3, m_day.constData(), int(m_day.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 4, m_payload.constData(), int(m_payload.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 5, m_stamp.constData(), int(m_stamp.size()), SQLITE_STATIC);
        check(sqlite3_step(m_st), m_db);
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_st = nullptr;
    const QByteArray m_server = "https://vuv.example";
    const QByteArray m_account = "e1";
    QByteArray m_day;
    QByteArray m_payload;
    QByteArray m_stamp;
};

// The draft's write and the bare one taken in turns, so that both meet the
// same disk: on a shared machine its sync time changes from one second to
// the next, and two runs one after the other compare the disk's moods.
std::pair<Stats, Stats> compare(vuv::LocalStore &store, BareInsert &bare, const vuv::DprInput &input)
{
    const vuv::LocalAccount account{QStringLiteral("https://vuv.example"), QStringLiteral("e1")};
    bare.use(input);
    Samples ours, baseline;
    ours.ms.reserve(kWrites);
    baseline.ms.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        timed(ours, [&] { store.saveDraft(account, input); });
        timed(baseline, [&] { bare.write(); });
    }
    return {ours.stats(), baseline.stats()};
}

void print(const char *what, const Stats &s)
{
    std::printf("%-28s p50=%.3f ms  p99=%.3f ms  max=%.3f ms  cpu=%.1f us/write\n", what, s.p50, s.p99, s.max, s.cpuUs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    vuv::LocalStore store = vuv::LocalStore::open(dir.path());
    const QByteArray schema = store.database()
                                  .queryText(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'drafts'"))
                                  .value_or(QString())
                                  .toUtf8();
    BareInsert bare(dir.filePath(QStringLiteral("bare.sqlite3")), schema);

    const vuv::DprInput typical = typicalDraft();
    const vuv::DprInput limits = draftAtTheLimits();
    std::printf("typical draft: %lld bytes; at the limits: %lld bytes; %d writes each, taken in turns\n",
                qint64(typical.toJsonText().size()), qint64(limits.toJsonText().size()), kWrites);

    const auto [ourTypical, bareTypical] = compare(store, bare, typical);
    const auto [ourLimits, bareLimits] = compare(store, bare, limits);
    print("saveDraft, typical", ourTypical);
    print("bare INSERT, typical", bareTypical);
    print("saveDraft, at the limits", ourLimits);
    print("bare INSERT, at the limits", bareLimits);
    std::printf("cpu ratio typical=%.2f, at the limits=%.2f\n", ourTypical.cpuUs / bareTypical.cpuUs,
                ourLimits.cpuUs / bareLimits.cpuUs);
    std::printf("limits ratio=%.3f\n", ourLimits.p99 / bareLimits.p99);
    const double ratio = ourTypical.p99 / bareTypical.p99;
    std::printf("typical draft p99 against the bare INSERT's: %.2f (target <= %.1f): %s\n", ratio, kTarget,
                ratio <= kTarget ? "pass" : "FAIL");
    std::printf("ratio=%.3f\n", ratio);
    return 0;
}
