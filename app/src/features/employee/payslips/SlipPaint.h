#pragma once

// Painting shared by the payslip cards.

#include "theme/Tokens.h"
#include "theme/Typography.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vuv::employee {

// The brand gradient in a rounded box.
void paintBrandBox(QPainter &p, const QRectF &box, qreal radius);

// `style` made smaller, if need be, so that `text` fits `width` on one line.
TextStyle shrunkToFit(const QString &text, const TextStyle &style, qreal width);

// The drop shadow of the brand cards on a light theme.
BoxShadow brandGlow();

} // namespace vuv::employee
