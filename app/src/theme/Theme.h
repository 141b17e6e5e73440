#pragma once

#include "theme/ColorRoles.h"
#include "theme/Typography.h"
#include "theme/VuvColors.h"

#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>

class QVariantAnimation;
class QWidget;

namespace vuv {

// Everything one appearance fixes: the colour scheme built from its token
// set, the token set itself (as VuvColors) and the text roles in onSurface.
struct AppTheme
{
    ColorRoles colors;
    const VuvColors *vuv = nullptr;
    TextTheme text;

    static AppTheme light();
    static AppTheme dark();
    static AppTheme build(const VuvTokenSet &tokens, Appearance appearance);
    static ColorRoles scheme(const VuvTokenSet &tokens, Appearance appearance);

    bool isDark() const { return colors.isDark(); }
    // Fill of cards: surfaceContainer when dark, surfaceContainerLowest when light.
    QColor cardColor() const;
    // The Qt palette for the few stock controls the program keeps.
    QPalette palette() const;
};

// The theme in effect, as a process-wide service. A change of appearance
// emits changed() (on every frame while it animates); components repaint on it
// (followTheme() wires that up) and read their colours when they paint.
class Theme : public QObject
{
    Q_OBJECT
public:
    static Theme &instance();

    Appearance appearance() const { return m_target; }
    // Switches the appearance. Animated over 200 ms when asked: scheme colours
    // blend, the token set flips half-way (VuvColors::lerp).
    void setAppearance(Appearance appearance, bool animated = false);

    const AppTheme &current() const { return m_current; }
    const ColorRoles &colors() const { return m_current.colors; }
    const VuvColors &vuv() const { return *m_current.vuv; }
    const TextTheme &text() const { return m_current.text; }
    bool isDark() const { return m_current.isDark(); }
    QColor cardColor() const { return m_current.cardColor(); }

    // Installs the palette, the application style and the tooltip font on the
    // running QApplication; done again after every change of appearance.
    void applyToApplication();

signals:
    void changed();

private:
    Theme();
    void settle();

    Appearance m_target = Appearance::light;
    AppTheme m_current;
    AppTheme m_from;
    QVariantAnimation *m_animation = nullptr;
    bool m_applied = false;
};

inline Theme &theme()
{
    return Theme::instance();
}

// Repaints `widget` whenever the theme changes, for as long as it lives.
void followTheme(QWidget *widget);

// Runs `apply` now and again whenever the theme changes, for as long as
// `context` lives: for colours a widget is given rather than reads when it
// paints (a label's style, an icon's or a card's colour), so that a switch of
// theme leaves none of the old theme's colours behind.
inline void themed(QObject *context, std::function<void()> apply)
{
    apply();
    QObject::connect(&Theme::instance(), &Theme::changed, context, std::move(apply));
}

// Short accessors in the shape the screens use them.
namespace VuvThemeX {
inline const ColorRoles &colors()
{
    return theme().colors();
}
inline const VuvColors &vuv()
{
    return theme().vuv();
}
} // namespace VuvThemeX
namespace SurfaceX {
inline bool isDark()
{
    return theme().isDark();
}
inline QColor cardColor()
{
    return theme().cardColor();
}
} // namespace SurfaceX

} // namespace vuv
