#pragma once

#include <QLayout>
#include <QList>

namespace vuv {

// Lays its items out left to right and starts a new run when the next one
// does not fit, like words on a line (chips, legends, counts). Items keep
// their size hints; each run is as tall as its tallest item, and items are
// centred on their run. Spread, the room left on a run goes between its
// items, so a header's halves sit at both ends while they fit on one line.
class WrapLayout : public QLayout
{
public:
    WrapLayout(int spacing, int runSpacing, QWidget *parent = nullptr);
    ~WrapLayout() override;

    void setSpread(bool spread);
    // Each run stands in the middle of the width rather than at its start.
    void setCentred(bool centred);
    // Each run stands at the end of the width (a dialog's buttons).
    void setTrailing(bool trailing);

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
    int m_runSpacing;
    bool m_spread = false;
    bool m_centred = false;
    bool m_trailing = false;
};

} // namespace vuv
