#pragma once

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv::staff::payroll {

// A rounded panel whose fill (and optional outline) is read from the theme
// at paint time, so it follows a change of appearance; its layout is the
// caller's.
class TonePanel : public QWidget
{
    Q_OBJECT
public:
    using Tone = std::function<QColor()>;

    explicit TonePanel(Tone fill, qreal radius = 12, Tone outline = {}, QWidget *parent = nullptr);
    void setFill(Tone fill);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Tone m_fill;
    Tone m_outline;
    qreal m_radius;
};

} // namespace vuv::staff::payroll
