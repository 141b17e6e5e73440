#pragma once

#include "theme/Typography.h"
#include "ui/FootBar.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vuv {
class AnimatedValue;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class HrTextButton;

// The floating bar a page with pending edits lays over its body: a dot, what
// is pending, "Discard" and the save button. While saving both buttons are
// disabled and the save button turns into a progress ring.
class UnsavedBar : public FootBar
{
    Q_OBJECT
public:
    static constexpr int barHeight = 56;
    // The bar stands this far from the page's sides at the least and this far
    // above its foot.
    static constexpr int sideGap = 16;
    static constexpr int footGap = 20;

    UnsavedBar(const QString &message, const QString &saveLabel, std::function<void()> onDiscard,
               std::function<void()> onSave, QWidget *parent = nullptr);

    void setMessage(const QString &message);
    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }
    HrTextButton *discardButton() const { return m_discard; }
    HrTextButton *saveButton() const { return m_save; }
    // 0 … 1 as it enters (fades in and rises 12 px, overshooting a little).
    qreal entry() const;
    // The bar itself within this widget, which keeps room for its shadow.
    QRectF barRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int contentWidth() const;
    // The bar's width and height when this widget is `width` wide: one row
    // as designed, or two (the message over the buttons) where the message's
    // longest word would not fit beside them even at its smallest size (a
    // larger desktop text on a phone).
    int barWidthIn(int width) const;
    bool twoRowsIn(int width) const;
    int barHeightIn(int width) const;
    qreal widestWord(const QString &text, const TextStyle &style) const;
    void place();
    // The control the focus came from into the bar.
    QPointer<QWidget> m_cameFrom;

    VuvLabel *m_message;
    QString m_fullMessage;
    HrTextButton *m_discard;
    HrTextButton *m_save;
    AnimatedValue *m_entry;
    bool m_entered = false;
    bool m_saving = false;
    bool m_dotShown = true;
};

} // namespace vuv::staff
