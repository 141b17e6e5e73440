#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

namespace vuv {

// A bar in the host's one bar slot at the bottom of the window: the snack bar
// and the staff toast. One shows at a time; a new one replaces the one
// showing. The host places it from presence(), dragOffset() and barWidth().
class FloatingBar : public QWidget
{
    Q_OBJECT
public:
    // An alert to a reader: heard once, as the host shows it.
    explicit FloatingBar(QWidget *parent = nullptr);

    // 0 away … 1 fully in.
    virtual qreal presence() const = 0;
    // How far the pointer has dragged the bar down.
    virtual qreal dragOffset() const { return 0; }
    // Starts entering (called by the host once the bar is placed and shown).
    virtual void enter() = 0;
    // Starts leaving; emits gone() when it has.
    virtual void dismiss() = 0;
    virtual bool isLeaving() const = 0;
    // The bar's width in a host `hostWidth` wide.
    virtual int barWidth(int hostWidth) const = 0;
    // The shape drawn, in the bar's own coordinates: what takes clicks.
    virtual QPainterPath shape() const;

    // The widget that raised the bar (the page it reports on); null when
    // unknown. A bar from under the lock waits until the lock goes.
    QWidget *origin() const { return m_origin; }
    void setOrigin(QWidget *origin) { m_origin = origin; }

signals:
    void moved();
    void gone();

private:
    QPointer<QWidget> m_origin;
};

} // namespace vuv
