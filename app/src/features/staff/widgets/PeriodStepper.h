#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {
class Pressable;
}

namespace vuv::staff {

// Previous / next stepping through months or years around a label, in a
// bordered box. An arrow without its action is muted and does nothing; the
// arrows read "Previous" and "Next" and mirror in right-to-left text. A tap
// on the label runs the label action when one is given.
class PeriodStepper : public QWidget
{
    Q_OBJECT
public:
    explicit PeriodStepper(const QString &label = {}, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setOnPrevious(std::function<void()> onPrevious);
    void setOnNext(std::function<void()> onNext);
    void setOnLabelTap(std::function<void()> onLabelTap);
    void setIcon(std::optional<char32_t> icon);
    void setStepperHeight(int height);
    void setEmphasis(bool emphasis);

    Pressable *previousButton() const { return m_previous; }
    Pressable *nextButton() const { return m_next; }
    Pressable *labelButton() const { return m_labelArea; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Arrow;
    class LabelArea;
    void relayout();

    QString m_label;
    std::optional<char32_t> m_icon;
    bool m_emphasis = false;
    int m_height = 38;
    Pressable *m_previous;
    Pressable *m_labelArea;
    Pressable *m_next;
};

} // namespace vuv::staff
