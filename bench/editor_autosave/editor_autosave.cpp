// The report editor's draft write against the disk's own cost: a draft
// (DprInput → JSON → LocalStore::saveDraft, WAL with synchronous=FULL as the
// program opens it) written 2,000 times, and the same bytes written 2,000
// times by a bare prepared INSERT OR REPLACE with the same pragmas in a
// second database of the same folder. The sync of each commit dominates both.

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
#include <vector>

namespace {

constexpr int kWrites = 2000;

using Clock = std::chrono::steady_clock;

struct Stats
{
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Stats statsOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    return {at(0.50), at(0.99), ms.back()};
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

Stats ours(vuv::LocalStore &store, const vuv::DprInput &input)
{
    const vuv::LocalAccount account{QStringLiteral("https://vuv.example"), QStringLiteral("e1")};
    std::vector<double> ms;
    ms.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const auto start = Clock::now();
        store.saveDraft(account, input);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return statsOf(std::move(ms));
}

bool check(int rc, sqlite3 *db)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    return false;
}

Stats bare(const QString &path, const QByteArray &schema, const vuv::DprInput &input)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO drafts VALUES(?,?,?,?,?)", -1, &st, nullptr), db);
    const QByteArray server = "https://vuv.example";
    const QByteArray account = "e1";
    const QByteArray day = input.reportDate.toUtf8();
    const QByteArray payload = QJsonDocument(input.toJson()).toJson(QJsonDocument::Compact);
    const QByteArray stamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    std::vector<double> ms;
    ms.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) {
        const auto start = Clock::now();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, server.constData(), int(server.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, account.constData(), int(account.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 3, day.constData(), int(day.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 4, payload.constData(), int(payload.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 5, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
        check(sqlite3_step(st), db);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return statsOf(std::move(ms));
}

void print(const char *what, const Stats &s)
{
    std::printf("%-28s p50=%.3f ms  p99=%.3f ms  max=%.3f ms  p99/1ms=%.2f\n", what, s.p50, s.p99, s.max, s.p99 / 1.0);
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
    const QString barePath = dir.filePath(QStringLiteral("bare.sqlite3"));

    const vuv::DprInput typical = typicalDraft();
    const vuv::DprInput limits = draftAtTheLimits();
    std::printf("typical draft: %lld bytes; at the limits: %lld bytes; %d writes each\n",
                qint64(QJsonDocument(typical.toJson()).toJson(QJsonDocument::Compact).size()),
                qint64(QJsonDocument(limits.toJson()).toJson(QJsonDocument::Compact).size()), kWrites);

    const Stats ourTypical = ours(store, typical);
    const Stats bareTypical = bare(barePath, schema, typical);
    const Stats ourLimits = ours(store, limits);
    const Stats bareLimits = bare(barePath, schema, limits);
    print("saveDraft, typical", ourTypical);
    print("bare INSERT, typical", bareTypical);
    print("saveDraft, at the limits", ourLimits);
    print("bare INSERT, at the limits", bareLimits);
    std::printf("limits ratio=%.3f\n", ourLimits.p99 / bareLimits.p99);
    std::printf("ratio=%.3f\n", ourTypical.p99 / bareTypical.p99);
    return 0;
}
