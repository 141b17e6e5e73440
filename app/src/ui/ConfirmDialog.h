#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {

class VuvButton;

// An icon code point that has to be given: it has no default, so leaving it
// out of a designated initializer does not compile. (A dialog left without
// one drew the font's missing-glyph box in its tile.)
struct RequiredIcon
{
    constexpr RequiredIcon(char32_t codePoint) : codePoint(codePoint) {}
    constexpr operator char32_t() const { return codePoint; }
    char32_t codePoint;
};

// What a confirmation asks, in the order it is drawn.
struct ConfirmDialogOptions
{
    RequiredIcon icon;
    QString title;
    QString message;
    QString confirmLabel;
    std::optional<char32_t> confirmIcon = std::nullopt;
    bool destructive = false;
};

// The panel of a confirmation: icon tile, title, message, "Cancel" and the
// confirm button. It only reports the choice; showConfirmDialog() hosts it.
class ConfirmDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ConfirmDialog(const ConfirmDialogOptions &options, QWidget *parent = nullptr);

    const ConfirmDialogOptions &options() const { return m_options; }
    VuvButton *cancelButton() const { return m_cancel; }
    VuvButton *confirmButton() const { return m_confirm; }

signals:
    void answered(bool confirmed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ConfirmDialogOptions m_options;
    VuvButton *m_cancel;
    VuvButton *m_confirm;
};

// Asks over a scrim in the window of `context`. True only when the confirm
// button was pressed; "Cancel", Escape, a click beside the dialog (and a
// window that goes away meanwhile) give false. The caller checks that its own
// view still exists after awaiting.
QCoro::Task<bool> showConfirmDialog(QWidget *context, ConfirmDialogOptions options);

} // namespace vuv
