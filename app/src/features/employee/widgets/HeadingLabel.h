#pragma once

#include "ui/VuvLabel.h"

namespace vuv::employee {

// A VuvLabel that assistive technology reads as a heading: page titles and
// the titles of pushed bars.
class HeadingLabel : public VuvLabel
{
    Q_OBJECT
public:
    explicit HeadingLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);
};

} // namespace vuv::employee
