#pragma once

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

namespace vuv {
class AnimatedValue;
struct OverlayEntry;
} // namespace vuv

namespace vuv::staff {

class HrTextButton;

// What the staff confirmation asks, in the order it is drawn.
struct HrConfirmOptions
{
    QString acknowledgement; // beside the tick box
    QString message;
    QString confirmLabel;
    char32_t icon = 0;
    QList<QPair<QString, QString>> rows = {}; // label, value
    QString title;
    bool destructive = false;
};

// The tick row: a box and the acknowledgement; a click anywhere toggles it.
class AcknowledgeRow;

// The panel of the staff confirmation. Its confirm button works only while
// the acknowledgement is ticked; every opening starts unticked.
class HrConfirmDialog : public QWidget
{
    Q_OBJECT
public:
    explicit HrConfirmDialog(const HrConfirmOptions &options, QWidget *parent = nullptr);

    bool isTicked() const;
    QWidget *tickRow() const;
    HrTextButton *cancelButton() const { return m_cancel; }
    HrTextButton *confirmButton() const { return m_confirm; }
    // The rows panel, null when there are no rows.
    QWidget *rowsPanel() const { return m_rows; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void answered(bool confirmed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AcknowledgeRow *m_tick;
    HrTextButton *m_cancel;
    HrTextButton *m_confirm;
    QWidget *m_rows = nullptr;
    QWidget *m_content;
};

// The entry of the staff confirmation: 300 ms, growing from 0.92 on a small
// overshoot while it fades in; only the fade under reduced motion.
OverlayEntry hrConfirmEntry();

// Asks over a scrim in the window of `context`. True only for the confirm
// button; "Cancel", Escape, a click on the scrim (and a window that goes
// away) give false. The caller checks its own view still exists afterwards.
QCoro::Task<bool> showHrConfirm(QWidget *context, HrConfirmOptions options);

} // namespace vuv::staff
