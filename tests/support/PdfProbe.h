#pragma once

// Reads PDF bytes back through poppler's command-line tools, the way a person
// checking the file would.

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace vuv::test {

class PdfProbe
{
public:
    explicit PdfProbe(const QByteArray &pdf)
    {
        m_path = m_dir.filePath(QStringLiteral("probe.pdf"));
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
    }

    QString path() const { return m_path; }

    QString info() const { return run(QStringLiteral("pdfinfo"), {m_path}); }
    // One field of pdfinfo ("Title", "Author", "Creator"), trimmed; empty when absent.
    QString infoField(const QString &name) const
    {
        const auto match =
            QRegularExpression(QStringLiteral("^%1:[ \\t]*([^\\n]*)$").arg(name), QRegularExpression::MultilineOption)
                .match(info());
        return match.hasMatch() ? match.captured(1).trimmed() : QString();
    }
    int pages() const
    {
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info());
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // "595 x 842 pts (A4)" as written by pdfinfo, of page `page`.
    QString pageSize(int page = 1) const
    {
        const QString out = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page),
                                                            QStringLiteral("-l"), QString::number(page), m_path});
        const auto match = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([^\\n]+)").arg(page)).match(out);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    // The text of pages [first, last] (0: to the end) in reading order.
    QString text(int first = 1, int last = 0) const
    {
        QStringList args{QStringLiteral("-f"), QString::number(first)};
        if (last > 0)
            args << QStringLiteral("-l") << QString::number(last);
        args << m_path << QStringLiteral("-");
        return run(QStringLiteral("pdftotext"), args);
    }
    // The text of each page.
    QStringList pageTexts() const
    {
        QStringList texts;
        for (int p = 1, n = pages(); p <= n; ++p)
            texts << text(p, p);
        return texts;
    }
    // pdffonts' table rows: name, type, encoding, emb, sub, uni, object, ID.
    QStringList fontRows() const
    {
        QStringList rows = run(QStringLiteral("pdffonts"), {m_path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return rows.mid(2);
    }
    // Renders page `page` to <dir>/<name>.png at `dpi` and answers the path.
    QString renderPage(const QString &dir, const QString &name, int page = 1, int dpi = 110) const
    {
        QDir().mkpath(dir);
        const QString base = QDir(dir).absoluteFilePath(name);
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"), QString::number(dpi),
             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), m_path, base});
        return base + QStringLiteral(".png");
    }

private:
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(30000))
            qWarning("%s did not finish", qPrintable(program));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace vuv::test
