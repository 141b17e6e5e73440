#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace vuv {

class OverlayRoute;
class VuvIconButton;

// The panel of a modal bottom sheet: drag handle, a heading row with the
// title and a close button, then the caller's content. The content may close
// the sheet with a value through close().
class VuvSheet : public QWidget
{
    Q_OBJECT
public:
    explicit VuvSheet(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    VuvIconButton *closeButton() const { return m_close; }

    // Closes the sheet with `value` (none: an invalid QVariant).
    void close(const QVariant &value = {});

signals:
    void closeRequested(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QPointer<QWidget> m_content;
    VuvIconButton *m_close;
    qreal m_pressY = -1;
};

using SheetContent = std::function<QWidget *(VuvSheet *sheet)>;

// Opens a sheet over a scrim at the bottom of the window of `context`, up to
// the window's full height. Completes when it has closed: with the value the
// content closed it with, or an invalid QVariant for the close button, Escape,
// a click on the scrim, a drag down, or a window that went away.
QCoro::Task<QVariant> showVuvSheet(QWidget *context, const QString &title, SheetContent content);

} // namespace vuv
