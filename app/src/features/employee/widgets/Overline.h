#pragma once

#include <QMargins>
#include <QWidget>

#include <optional>

namespace vuv {
class VuvLabel;
}

namespace vuv::employee {

// A small capitalised heading over a group: weight 800 in the
// on-surface-variant colour, tracked wider at small sizes.
class Overline : public QWidget
{
    Q_OBJECT
public:
    explicit Overline(const QString &text, qreal size = 11.5, std::optional<QMargins> padding = std::nullopt,
                      QWidget *parent = nullptr);

    void setText(const QString &text);
    VuvLabel *label() const { return m_label; }
    // Letter spacing as a fraction of the size.
    static qreal tracking(qreal size);

private:
    VuvLabel *m_label;
};

} // namespace vuv::employee
