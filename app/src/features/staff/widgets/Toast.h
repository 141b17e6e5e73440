#pragma once

#include "platform/clock/Clock.h"
#include "ui/OverlayHost.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace vuv {
enum class WriteEnd;
class AnimatedValue;
class ScaleFadeEffect;
class VuvIcon;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

// The staff console's result bar: as wide as its text, a tick or an error
// mark (or a clock while a result is awaited), no action. It shares the overlay host's bar slot with the snack bar,
// so either replaces the other.
class Toast : public FloatingBar
{
    Q_OBJECT
public:
    static constexpr int closeMs = 2600;
    static constexpr int errorCloseMs = 4000;
    enum class Tone { done, error, pending };
    static constexpr int minWidth = 160;

    Toast(const QString &text, bool error, QWidget *parent = nullptr);
    Toast(const QString &text, Tone tone, QWidget *parent = nullptr);

    // The text's one-line width plus 70, at least 160, never wider than the
    // window less 32.
    static int widthFor(const QString &text, int windowWidth);

    QString text() const { return m_text; }
    bool isError() const { return m_error; }
    bool isPending() const { return m_tone == Tone::pending; }

    qreal presence() const override;
    void enter() override;
    void dismiss() override;
    bool isLeaving() const override { return m_leaving; }
    int barWidth(int hostWidth) const override { return widthFor(m_text, hostWidth); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void presenceMoved();

    QString m_text;
    Tone m_tone;
    bool m_error;
    VuvLabel *m_label;
    VuvIcon *m_icon;
    AnimatedValue *m_presence;
    ScaleFadeEffect *m_effect;
    QPointer<ClockTimer> m_timer;
    bool m_entered = false;
    bool m_leaving = false;
    bool m_goneSent = false;
};

// A write's outcome as its page's toast says it; none to say nothing.
struct OutcomeToast
{
    QString text;
    bool error = false;
};
using OutcomeToastOf = std::function<std::optional<OutcomeToast>(WriteEnd, const std::exception_ptr &)>;

// A CheckedWrite::untold for a write sent from `part` of `page` (a tab's form,
// which the next tab replaces): when neither `part` nor a page following the
// write is there for its outcome, `told` is said by a toast on `page` (a
// snack with Open while `page` is out of sight), or, with `page` gone too, by
// a snack in the window they were in, its Open leading to `location`.
std::function<void(WriteEnd, std::exception_ptr)> toastWhenGone(QWidget *part, QWidget *page, const QString &location,
                                                                OutcomeToastOf told);

// Shows `text` in the window of `context`, replacing the snack or toast
// showing. Does nothing without a context. From a page kept out of sight (an
// outcome that came while the person works elsewhere) it is a snack with
// "Open", which brings that page back.
void toast(QWidget *context, const QString &text, bool error = false);
// The same for a result still awaited ("No answer yet. Checking whether it
// was saved…"): a clock, not a tick, and it stays until the result's toast
// replaces it or it is withdrawn (hold it in a PendingNote, ui/PendingNote.h).
// The toast shown; null without a context.
Toast *toastPending(QWidget *context, const QString &text);

} // namespace vuv::staff
