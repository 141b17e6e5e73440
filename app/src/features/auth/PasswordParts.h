#pragma once

#include <QString>
#include <QWidget>

#include <array>

namespace vuv {

class VuvIcon;
class VuvLabel;

// A new staff password meets all four rules: 12+ characters, both cases, a
// digit and a symbol.
bool staffPasswordOk(const QString &password);

// The four staff rules, each ticked off as the password meets it.
class RuleChecklist : public QWidget
{
    Q_OBJECT
public:
    static constexpr int itemWidth = 150;

    explicit RuleChecklist(QWidget *parent = nullptr);

    void setPassword(const QString &password);

    static QStringList labels();
    // Rule by rule, in the order of labels().
    static std::array<bool, 4> met(const QString &password);
    std::array<bool, 4> shownMet() const { return m_met; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static int cellWidth();
    int columnsFor(int width) const;
    void updateAccessibleName();

    std::array<bool, 4> m_met{};
};

// "Matches", with a tick: the confirmation equals the new password.
class MatchIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit MatchIndicator(QWidget *parent = nullptr);
};

} // namespace vuv
