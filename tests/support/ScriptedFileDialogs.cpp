#include "ScriptedFileDialogs.h"

namespace vuv::test {

std::optional<QString> ScriptedFileDialogs::next()
{
    if (m_answers.isEmpty())
        return std::nullopt;
    const Answer answer = m_answers.takeFirst();
    if (answer.error)
        std::rethrow_exception(answer.error);
    return answer.path;
}

QCoro::Task<std::optional<QString>> ScriptedFileDialogs::openFile(QString title, QList<FileTypeGroup> groups)
{
    calls.append(Call{Call::Kind::Open, std::move(title), {}, std::move(groups), {}});
    co_return next();
}

QCoro::Task<std::optional<QString>> ScriptedFileDialogs::saveFile(QString title, QString suggestedName,
                                                                  QList<FileTypeGroup> groups)
{
    calls.append(Call{Call::Kind::Save, std::move(title), std::move(suggestedName), std::move(groups), saveFolder()});
    std::optional<QString> chosen = next();
    rememberSaved(chosen);
    co_return chosen;
}

} // namespace vuv::test
