// The fuzz targets run in the normal build: each target's entry point over
// its seed corpus and over the inputs kept in fuzz/corpus/<target>/ (the
// findings of earlier runs). A broken property aborts, naming the row.

#include "Seeds.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <cstddef>
#include <cstdint>

#define VUV_FUZZ_TARGET(name) extern "C" int vuvFuzz_##name(const uint8_t *data, size_t size);
#include "FuzzTargets.inc"
#undef VUV_FUZZ_TARGET

namespace {

struct Target
{
    const char *name;
    int (*run)(const uint8_t *, size_t);
};

const Target kTargets[] = {
#define VUV_FUZZ_TARGET(name) {#name, vuvFuzz_##name},
#include "FuzzTargets.inc"
#undef VUV_FUZZ_TARGET
};

const QDir kKept(QStringLiteral(VUV_SOURCE_DIR "/fuzz/corpus"));

} // namespace

class tst_FuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void everyTargetIsSeeded();
    void replay_data();
    void replay();
};

// Seeds and kept inputs name real targets, and no target goes without seeds.
void tst_FuzzReplay::everyTargetIsSeeded()
{
    QSet<QString> targets;
    for (const Target &t : kTargets)
        targets.insert(QString::fromLatin1(t.name));
    QSet<QString> seeded;
    for (const vuv::fuzz::Seed &seed : vuv::fuzz::seeds())
        seeded.insert(seed.target);
    QCOMPARE(seeded, targets);
    for (const QString &folder : kKept.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY2(targets.contains(folder), qPrintable(folder));
}

void tst_FuzzReplay::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("input");
    for (const vuv::fuzz::Seed &seed : vuv::fuzz::seeds())
        QTest::addRow("%s/%s", qPrintable(seed.target), qPrintable(seed.name)) << seed.target << seed.bytes;
    for (const Target &t : kTargets) {
        const QDir folder(kKept.filePath(QString::fromLatin1(t.name)));
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::addRow("%s/kept/%s", t.name, qPrintable(name)) << QString::fromLatin1(t.name) << file.readAll();
        }
    }
}

void tst_FuzzReplay::replay()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, input);
    for (const Target &t : kTargets) {
        if (target == QLatin1String(t.name)) {
            QCOMPARE(t.run(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
            return;
        }
    }
    QFAIL("no such target");
}

QTEST_GUILESS_MAIN(tst_FuzzReplay)
#include "tst_fuzz_replay.moc"
