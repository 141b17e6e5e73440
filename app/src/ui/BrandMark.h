#pragma once

#include "theme/Tokens.h"

#include <QWidget>

namespace vuv {

class Outset;

// The shadow a brand mark casts: only a mark of 48 px or more that is not on
// a brand panel has one.
ShadowLevel brandMarkShadow(int size, bool onBrand);

// The logo tile: three white bars of falling strength on the brand gradient,
// with an accent dot. On a brand panel it is a translucent white tile with the
// bars only. Its shadow is painted beside it by an Outset, inside its parent:
// leave room around a large mark.
class BrandMark : public QWidget
{
    Q_OBJECT
public:
    explicit BrandMark(int size = 40, bool onBrand = false, QWidget *parent = nullptr);

    int markSize() const { return m_size; }
    void setMarkSize(int size);
    bool isOnBrand() const { return m_onBrand; }
    void setOnBrand(bool onBrand);
    bool showsAccentDot() const { return !m_onBrand; }

    QRectF markRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();

    int m_size = 40;
    bool m_onBrand = false;
    Outset *m_outset = nullptr;
};

} // namespace vuv
