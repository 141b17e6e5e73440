#pragma once

#include "theme/ColorRoles.h"
#include "theme/VuvColors.h"

#include <QString>
#include <QWidget>

#include <optional>

class QPainter;

namespace vuv {

// Up to two letters for a name: the first character of the first word, and of
// the last word when there are two or more, upper-cased; "?" for a blank name.
// A "character" is a whole code point, so a name that starts with an emoji or
// a supplementary-plane letter never yields half a surrogate pair.
QString initials(const QString &name);

// A stable colour triple for a name, from a palette of seven triples of the
// given theme. The name is hashed exactly as passed (not trimmed), so the same
// name gets the same palette position in both appearances.
StateColors avatarColors(const ColorRoles &scheme, const VuvColors &vuv, const QString &name);
// The same with the theme in effect.
StateColors avatarColors(const QString &name);

// The type size of the initials for an avatar side.
qreal avatarTextSize(qreal side);

// The round avatar of `name` drawn in `box` without a widget (rows of a view).
void paintAvatar(QPainter &p, const QRectF &box, const QString &name);

// A person's initials on a fill chosen from the name. Read out by screen
// readers as the full name; the initials are decoration.
class VuvAvatar : public QWidget
{
    Q_OBJECT
public:
    explicit VuvAvatar(const QString &name = {}, int size = 40, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    int side() const { return m_size; }
    void setSide(int size);
    bool isSquare() const { return m_square; }
    void setSquare(bool square);
    // Fixed colours instead of those from the name; nullopt goes back to the name's.
    void setColors(const std::optional<StateColors> &colors);

    StateColors effectiveColors() const;

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size = 40;
    bool m_square = false;
    std::optional<StateColors> m_colors;
};

} // namespace vuv
