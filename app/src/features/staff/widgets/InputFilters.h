#pragma once

#include <QString>
#include <QValidator>

#include <functional>

namespace vuv::staff {

// Keeps the characters of `input` that `allowed` accepts and moves `pos` back
// by the dropped ones before it, so a typed or pasted text keeps what fits
// instead of being refused as a whole.
void keepOnly(QString &input, int &pos, const std::function<bool(QChar)> &allowed);

// An input filter over one rule of allowed characters.
class CharacterFilter final : public QValidator
{
    Q_OBJECT
public:
    explicit CharacterFilter(std::function<bool(QChar)> allowed, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    std::function<bool(QChar)> m_allowed;
};

// The shared filters of the staff forms; made once, on first use, and owned
// by the application.
// The amount fields: digits, "." and "," (a MoneyInputValidator).
QValidator *moneyFormatters();
// Counts such as the late grace in minutes.
QValidator *digitsOnlyFilter();
// Decimal hours: digits and ".".
QValidator *digitsAndDotFilter();

} // namespace vuv::staff
