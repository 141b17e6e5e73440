#pragma once

#include "enums/AttendanceCode.h"

#include <QString>

class QPainter;
class QRectF;
#include <QWidget>

#include <optional>

namespace vuv::staff {

// An attendance code on its own fill, in its text colour.
class CodeTag : public QWidget
{
    Q_OBJECT
public:
    explicit CodeTag(AttendanceCode code, int height = 22, int minWidth = 34, qreal fontSize = 11, qreal radius = 6,
                     std::optional<QString> label = std::nullopt, QWidget *parent = nullptr);

    // `label` when given; "WFH½" for work from home for half a day; else the short code.
    static QString labelFor(AttendanceCode code, const std::optional<QString> &label = std::nullopt);

    QString label() const { return labelFor(m_code, m_label); }
    // The tag drawn without a widget (in a menu row): `height` high, at least
    // `minWidth` wide, at the left of `box` and centred in its height.
    static qreal widthFor(AttendanceCode code, int minWidth, qreal fontSize,
                          const std::optional<QString> &label = std::nullopt);
    // `height`, or taller where a larger desktop text needs it.
    static int heightFor(int height, qreal fontSize);
    static void paint(QPainter &p, const QRectF &box, AttendanceCode code, int height, int minWidth, qreal fontSize,
                      qreal radius, const std::optional<QString> &label = std::nullopt);
    void setCode(AttendanceCode code);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AttendanceCode m_code;
    int m_height;
    int m_minWidth;
    qreal m_fontSize;
    qreal m_radius;
    std::optional<QString> m_label;
};

} // namespace vuv::staff
