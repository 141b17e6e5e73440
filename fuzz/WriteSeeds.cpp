// Writes the seed corpus of every fuzz target into <folder>/<target>/.

#include "Seeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Saves each seed from seeds() as one file, making its target's folder when needed; exits with 2
// on wrong usage and 1 at the first failed file.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const vuv::fuzz::Seed &seed : vuv::fuzz::seeds()) {
        const QDir folder(out.filePath(seed.target));
        QDir().mkpath(folder.path());
        QFile file(folder.filePath(seed.name));
        // Comparing the count also catches a write that stored only some bytes.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
