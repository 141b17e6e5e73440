#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {

class VuvButton;

// Two overlapping paper cards and an accent dot, 150 × 110.
class PaperCardsIllustration : public QWidget
{
    Q_OBJECT
public:
    explicit PaperCardsIllustration(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An illustrated message that a list or screen has nothing to show, with an
// optional action (shown only when it has a label; disabled without a
// callback). `card` draws it inside a flat outlined card.
class EmptyState : public QWidget
{
    Q_OBJECT
public:
    struct Action
    {
        QString label;
        std::optional<char32_t> icon;
        std::function<void()> onAction;
    };

    EmptyState(const QString &title, const QString &body, std::optional<Action> action = std::nullopt,
               bool card = false, QWidget *parent = nullptr);

    VuvButton *actionButton() const { return m_button; }

private:
    VuvButton *m_button = nullptr;
};

} // namespace vuv
