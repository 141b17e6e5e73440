#pragma once

#include "platform/services/FileDialogs.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace vuv::test {

// Open and save dialogs that answer from a script instead of a person. Each
// call takes the next scripted answer (a path, or a cancel); with none left it
// cancels. Every call is recorded with what it was shown.
//
//   ScriptedFileDialogs dialogs;
//   dialogs.choose(dir.filePath("out.csv"));
//   QVERIFY(await(saveBytes(dialogs, bytes, {"csv"}, "CSV", "text/csv", "skipped_rows.csv")));
//   QCOMPARE(dialogs.calls.last().suggestedName, "skipped_rows.csv");
class ScriptedFileDialogs final : public FileDialogs
{
    Q_OBJECT
public:
    using FileDialogs::FileDialogs;

    struct Call
    {
        enum class Kind { Open, Save };
        Kind kind = Kind::Open;
        QString title;
        QString suggestedName; // save only
        QList<FileTypeGroup> groups;
        QString folder; // save only: where a real dialog would open (saveFolder())
    };

    // The next call answers this path.
    void choose(const QString &path) { m_answers.append(Answer{path, nullptr}); }
    // The next call is cancelled.
    void cancel() { m_answers.append(Answer{std::nullopt, nullptr}); }
    // The next call fails with this exception.
    void fail(std::exception_ptr error) { m_answers.append(Answer{std::nullopt, std::move(error)}); }

    QCoro::Task<std::optional<QString>> openFile(QString title, QList<FileTypeGroup> groups) override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                 QList<FileTypeGroup> groups) override;

    QList<Call> calls;

private:
    struct Answer
    {
        std::optional<QString> path;
        std::exception_ptr error;
    };
    std::optional<QString> next();

    QList<Answer> m_answers;
};

} // namespace vuv::test
