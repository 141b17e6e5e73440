#pragma once

#include "platform/services/Printing.h"

#include "Errors.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace vuv::test {

// The print dialog a print() has open, if any.
inline QPrintDialog *openPrintDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QPrintDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// What came of one print().
struct PrintAnswer
{
    bool done = false;
    std::optional<PrintedTo> sent;
    // The message of the StateError it threw, if it did.
    QString error;
    // The name the dialog was given for the document.
    QString docName;
};

// Runs print(), answers its dialog (window-modal, never exec()) as `answer`
// does, and waits for what came of it. A failing check fails the row here;
// the caller goes on only when QTest::currentTestFailed() is false.
inline void printAnswering(Printing &printing, const QString &name, const PaintDocument &paint,
                           const std::function<void(QPrintDialog *)> &answer, PrintAnswer &outcome)
{
    // Shared with the task, which a failed check leaves behind.
    auto shared = std::make_shared<PrintAnswer>();
    auto run = [](Printing &p, QString n, PaintDocument d, std::shared_ptr<PrintAnswer> o) -> QCoro::Task<void> {
        try {
            o->sent = co_await p.print(n, d);
        } catch (const StateError &e) {
            o->error = e.message();
        }
        o->done = true;
    };
    auto task = run(printing, name, paint, shared);
    QTRY_VERIFY_WITH_TIMEOUT(openPrintDialog() != nullptr, 20000);
    QPrintDialog *dialog = openPrintDialog();
    shared->docName = dialog->printer()->docName();
    QVERIFY(dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
    answer(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(shared->done, 20000);
    outcome = *shared;
}

} // namespace vuv::test
