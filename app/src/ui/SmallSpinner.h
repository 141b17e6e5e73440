#pragma once

#include <QWidget>

class QVariantAnimation;

namespace vuv {

// A small turning arc in the primary colour, for a wait without a button.
class SmallSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit SmallSpinner(int size = 16, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    QVariantAnimation *m_turn;
};

} // namespace vuv
