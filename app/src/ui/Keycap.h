#pragma once

#include <QWidget>

namespace vuv {

// A small label drawn like a keyboard key ("Tab", "Enter").
class Keycap : public QWidget
{
    Q_OBJECT
public:
    explicit Keycap(const QString &label, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

} // namespace vuv
