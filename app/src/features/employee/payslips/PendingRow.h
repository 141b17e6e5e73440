#pragma once

#include <QWidget>

namespace vuv {
class VuvLabel;
}

namespace vuv::employee {

// The month whose payslip is still being prepared, in a dashed outline. Not a
// button: there is nothing to open yet.
class PendingRow : public QWidget
{
    Q_OBJECT
public:
    explicit PendingRow(const QString &monthKey, QWidget *parent = nullptr);
    void setMonth(const QString &monthKey);
    QString title() const;

private:
    VuvLabel *m_title;
};

} // namespace vuv::employee
