#pragma once

// The seed inputs of the fuzz targets, built from the fixtures of the tests.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vuv::fuzz {

struct Seed
{
    QString target; // "punches" for fuzz_punches
    QString name;
    QByteArray bytes;
};

QList<Seed> seeds();

} // namespace vuv::fuzz
