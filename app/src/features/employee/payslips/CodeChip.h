#pragma once

#include "enums/AttendanceCode.h"

#include <QWidget>

namespace vuv::employee {

// One attendance code of a payslip with its day count: the code's swatch and
// the number. Read out as "<label>: <count>".
class CodeChip : public QWidget
{
    Q_OBJECT
public:
    CodeChip(AttendanceCode code, double count, QWidget *parent = nullptr);
    AttendanceCode code() const { return m_code; }
    QString countText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal swatchWidth() const;

    AttendanceCode m_code;
    double m_count;
};

} // namespace vuv::employee
