#pragma once

// A systemctl that writes its arguments to a log, one call a line, and exits
// with the number in the file "status" beside it (0 when there is none), and
// a folder for the units it would manage.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace vuv::test {

struct FakeSystemctl
{
    QTemporaryDir dir;
    QString program() const { return dir.filePath(QStringLiteral("systemctl")); }
    QString units() const { return dir.filePath(QStringLiteral("units")); }

    FakeSystemctl()
    {
        QFile script(program());
        script.open(QIODevice::WriteOnly);
        script.write(
            QStringLiteral("#!/bin/sh\necho \"$*\" >> '%1/log'\nexit $(cat '%1/status' 2>/dev/null || echo 0)\n")
                .arg(dir.path())
                .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void fail(int status)
    {
        QFile file(dir.filePath(QStringLiteral("status")));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::number(status));
    }
    QStringList calls() const
    {
        QFile file(dir.filePath(QStringLiteral("log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList unitFiles() const { return QDir(units()).entryList(QDir::Files, QDir::Name); }
    QString unitText(const QString &name) const
    {
        QFile file(QDir(units()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

} // namespace vuv::test
