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

// Lays its children out left to right in rows, wrapping: `spacing` between
// them and between rows.
class WrapRow : public QWidget
{
    Q_OBJECT
public:
    explicit WrapRow(int spacing, QWidget *parent = nullptr);
    void addWidget(QWidget *child);
    QList<QWidget *> items() const { return m_items; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;

    int m_spacing;
    QList<QWidget *> m_items;
};

} // namespace vuv::employee
