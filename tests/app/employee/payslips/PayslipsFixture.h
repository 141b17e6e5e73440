#pragma once

// A payslip page in a window, over the real test server and the fake clock.

#include "../../state/StateFixture.h"
#include "../PayslipSamples.h"

#include "ScriptedFileDialogs.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/services/HostServiceProviders.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "widgets/PageFrame.h"

#include <QBoxLayout>
#include <QCoroSignal>
#include <QJsonArray>
#include <QTest>

namespace vuv::test {

// A save dialog that answers only when told, so a test can look at the page
// while an export waits on it.
class HeldFileDialogs final : public FileDialogs
{
    Q_OBJECT
public:
    QCoro::Task<std::optional<QString>> openFile(QString, QList<FileTypeGroup>) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> saveFile(QString, QString suggestedName, QList<FileTypeGroup>) override
    {
        suggested.append(suggestedName);
        co_await qCoro(this, &HeldFileDialogs::released);
        co_return m_answer;
    }
    void release(std::optional<QString> answer)
    {
        m_answer = std::move(answer);
        emit released();
    }
    QStringList suggested;

signals:
    void released();

private:
    std::optional<QString> m_answer;
};

class RecordingShare final : public Share
{
public:
    QCoro::Task<void> share(QString fileName, QByteArray bytes, QString) override
    {
        shared.append({fileName, bytes});
        co_return;
    }
    QList<std::pair<QString, QByteArray>> shared;
};

struct PayslipsHarness
{
    SettableAccessibility a11y;
    ScopedAccessibility useA11y{a11y};
    StateHarness h;
    ScriptedFileDialogs dialogs;
    RecordingShare share;
    QWidget window;

    PayslipsHarness() { a11y.setReducedMotionSetting(true); }

    // `extra`: further overrides (a short client limit).
    ProviderContainer &start(FileDialogs *fileDialogs = nullptr, QList<Override> extra = {})
    {
        QList<Override> overrides{StateHarness::fixedSession(h.signedInAs(employeeAccount())),
                                  fileDialogsProvider.overrideWithValue(fileDialogs ? fileDialogs : &dialogs),
                                  shareProvider.overrideWithValue(static_cast<Share *>(&share))};
        overrides.append(extra);
        return h.start(overrides);
    }

    // Shows `screen` alone in the window.
    template<typename S>
    S *show(S *screen, QSize size = {420, 820})
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.resize(size);
        // The shell paints the page's surface in the program; here the window does.
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, theme().colors().surface);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.show();
        return screen;
    }

    QString snack()
    {
        SnackBar *bar = OverlayHost::of(&window)->snackBar();
        return bar ? bar->message() : QString();
    }
};

// The side margins of a page's scrolling column at each of these window widths,
// as "width:left/right"; the page stands alone in the harness's window.
inline QStringList sideMargins(PayslipsHarness &t, QWidget *page, const QList<int> &widths)
{
    QStringList seen;
    for (const int width : widths) {
        t.window.resize(width, 820);
        QCoreApplication::processEvents();
        const QMargins m = page->findChild<PageFrame *>()->parentWidget()->layout()->contentsMargins();
        seen << QStringLiteral("%1:%2/%3").arg(width).arg(m.left()).arg(m.right());
    }
    return seen;
}

inline QJsonObject payslipsAnswer(const QList<PayslipSummary> &slips, int fy,
                                  const std::optional<QString> &pending = std::nullopt, qint64 fyNet = 0)
{
    QJsonArray list;
    for (const PayslipSummary &s : slips)
        list.append(s.toJson());
    QJsonObject o{{"payslips", list}, {"fy", fy}, {"fyNetPaise", fyNet}};
    if (pending)
        o.insert("pendingMonth", *pending);
    return o;
}

} // namespace vuv::test
