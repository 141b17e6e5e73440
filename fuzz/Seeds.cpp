// The seed corpus of every fuzz target, from the fixtures of the tests: the
// API records of ApiFixtures.h (each under every reader's selector byte), the
// punch files of the punch tests, the backup tab's files and previews, and a
// few typed addresses and server answers.

#include "Seeds.h"

#include "ApiFixtures.h"
#include "BackupFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <iterator>

namespace vuv::fuzz {

namespace {

// Builds the whole corpus in memory as a list of target, name and bytes; nothing is written to
// disk here. Each group of seeds lays out its bytes the way its target takes them apart, so a
// change to a target's input layout has to be repeated here. The name becomes a file name inside
// the target's folder, so two seeds of one target must not share a name, or the later would
// replace the earlier.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

QList<Seed> seeds()
{
    using namespace vuv::test::fixtures;
    QList<Seed> out;
    const auto add = [&out](const QString &target, const QString &name, const QByteArray &bytes) {
        out.append({target, name, bytes});
    };

    const QList<QJsonObject> records{
        account(),
        employee(),
        employeeRef(),
        report(),
        notification(),
        elBalance(),
        monthConstants(),
        attendanceDay(),
        attendanceSummary(),
        payslipSummary(),
        payrollLine(),
        payrollTotals(),
        payrollRegister(),
        payslip(),
        streak(),
        holiday(),
        attendanceSheet(),
        attendanceGrid(),
        dashboard(),
        obj(R"({"company":{"name":"Acme","reportingManagerEmployeeId":"e1"},"attendance":{"weeklyOffs":[7]},)"
            R"("dpr":{"maxTasks":5},"payroll":{"statutoryDeductions":true},"leave":{"perMonth":1.5},"hasLogo":true})"),
        obj(R"({"reportDate":"2025-05-02","tasks":[{"title":"Survey","status":"done"}]})"),
        obj(R"({"error":"Wrong password.","code":"bad_password","errors":["a"],"attemptsLeft":2,"retryAfterSeconds":30})"),
        QJsonObject(),
    };
    // Selectors beyond a target's table wrap around, so 0..31 covers both tables.
    for (int selector = 0; selector < 32; ++selector) {
        // Each record goes under each selector, so readers also meet maps made for another type,
        // with fields absent or unexpected. With 23 records that makes 32 × 23 = 736 seeds per
        // target.
        for (qsizetype i = 0; i < records.size(); ++i) {
            // The selector becomes the first byte, which readChosenRecord takes modulo the table
            // size: with the 26 readers of fuzz_api_records, selector 26 chooses the first one
            // again.
            const QByteArray seed = char(selector) + compact(records.at(i));
            const QString name = QStringLiteral("r%1_%2").arg(selector).arg(i);
            add(QStringLiteral("api_records"), name, seed);
            add(QStringLiteral("domain_records"), name, seed);
        }
    }

    // The first two bytes are the status, high byte first: 0x0196 is 406 and 0x00cc is 204. The
    // literals break after them because a hex escape would swallow the a of application as another
    // digit. Lengths are passed because a plain C string ends at a zero byte.
    const QList<QByteArray> answers{
        QByteArray("\x00\xc8"
                   "application/json\n",
                   18) +
            compact(account()),
        QByteArray("\x01\x96"
                   "application/json; charset=utf-8\n",
                   34) +
            compact(obj(R"({"error":"Locked.","code":"locked","retryAfterSeconds":60})")),
        QByteArray("\x01\xf4"
                   "text/html; charset=\"iso-8859-1\"\n<html>",
                   39),
        QByteArray("\x00\xcc"
                   "\n",
                   3),
    };
    for (qsizetype i = 0; i < answers.size(); ++i)
        add(QStringLiteral("api_envelope"), QStringLiteral("a%1").arg(i), answers.at(i));

    const QList<QByteArray> addresses{"https://vuv.example.com/",      "192.168.1.20:8080",
                                      "http://localhost:3000/api?x#y", "http://printer.local",
                                      "  HTTPS://[::1]:8443//  ",      "10.0.0.1.example.com"};
    for (qsizetype i = 0; i < addresses.size(); ++i)
        add(QStringLiteral("server_address"), QStringLiteral("s%1").arg(i), addresses.at(i));

    const QDir punchFixtures(QStringLiteral(VUV_SOURCE_DIR "/tests/vuv_core/punches/fixtures"));
    for (const QString &name : punchFixtures.entryList({QStringLiteral("*.csv")})) {
        QFile file(punchFixtures.filePath(name));
        // Stops the run, so that an unreadable fixture does not leave the corpus silently short.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the punch fixture %s", qPrintable(file.fileName()));
        const QByteArray csv = file.readAll();
        add(QStringLiteral("punches"), name, '\0' + csv);
        // The same file with its first three columns mapped by hand.
        add(QStringLiteral("punches"), QStringLiteral("mapped_") + name, QByteArray("\x03\x00\x01\x06", 4) + csv);
    }

    for (qsizetype i = 0; i < records.size(); ++i)
        for (char table : {'\0', '\1'})
            add(QStringLiteral("local_store"), QStringLiteral("l%1_%2").arg(int(table)).arg(i),
                table + compact(records.at(i)) + QByteArray("\0Refused.", 9));

    for (qsizetype i = 0; i < qsizetype(std::size(vuv::test::backup::kAllFiles)); ++i)
        add(QStringLiteral("backup"), QStringLiteral("b%1").arg(i), vuv::test::backup::kAllFiles[i]);
    return out;
}

} // namespace vuv::fuzz
