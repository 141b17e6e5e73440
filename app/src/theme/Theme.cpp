/*
 * Builds the light and dark themes from their token sets and keeps the one in effect for the whole
 * process. A change of appearance enters through setAppearance(), which either swaps the theme at
 * once or blends towards it frame by frame, emitting changed() as it goes. Both routes end in
 * settle(), which brings the application's palette, style and fonts up to date, but only once
 * applyToApplication() has been called from outside and found a QApplication.
 */
#include "theme/Theme.h"

#include "platform/accessibility/Accessibility.h"
#include "theme/AppStyle.h"
#include "theme/Paint.h"

#include <QApplication>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWidget>

namespace vuv {

ColorRoles AppTheme::scheme(const VuvTokenSet &tokens, Appearance appearance)
{
    return ColorRoles::fromTokens(tokens, appearance);
}

AppTheme AppTheme::build(const VuvTokenSet &tokens, Appearance appearance)
{
    AppTheme t;
    t.colors = scheme(tokens, appearance);
    // Only the address is kept, so copies of an AppTheme share one token set.
    t.vuv = appearance == Appearance::dark ? &VuvColors::dark() : &VuvColors::light();
    t.text = vuvTextTheme(t.colors.onSurface);
    return t;
}

AppTheme AppTheme::light()
{
    return build(VuvTokens::light(), Appearance::light);
}

AppTheme AppTheme::dark()
{
    return build(VuvTokens::dark(), Appearance::dark);
}

QColor AppTheme::cardColor() const
{
    return isDark() ? colors.surfaceContainer : colors.surfaceContainerLowest;
}

QPalette AppTheme::palette() const
{
    const ColorRoles &c = colors;
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, const QColor &color) { p.setColor(QPalette::All, role, color); };
    set(QPalette::Window, c.surface);
    set(QPalette::WindowText, c.onSurface);
    set(QPalette::Base, c.surfaceContainerLowest);
    set(QPalette::AlternateBase, c.surfaceContainerLow);
    set(QPalette::Text, c.onSurface);
    set(QPalette::Button, c.surfaceContainerHigh);
    set(QPalette::ButtonText, c.onSurface);
    set(QPalette::BrightText, c.onError);
    set(QPalette::Highlight, c.primary);
    set(QPalette::HighlightedText, c.onPrimary);
    set(QPalette::ToolTipBase, c.inverseSurface);
    set(QPalette::ToolTipText, c.onInverseSurface);
    set(QPalette::PlaceholderText, c.onSurfaceVariant);
    set(QPalette::Link, c.primary);
    set(QPalette::LinkVisited, c.primary);
    set(QPalette::Light, c.surfaceContainerLowest);
    set(QPalette::Midlight, c.surfaceContainerHigh);
    set(QPalette::Mid, c.outlineVariant);
    set(QPalette::Dark, c.outline);
    set(QPalette::Shadow, c.shadow);
    // Must follow the set() calls: they write every colour group and would overwrite these
    // disabled colours.
    const QColor disabled = withAlpha(c.onSurface, 0.38);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

Theme::Theme() : m_current(AppTheme::light()) {}

Theme &Theme::instance()
{
    static Theme *theme = new Theme; // lives as long as the process
    return *theme;
}

void Theme::setAppearance(Appearance appearance, bool animated)
{
    // A repeated request passes while a blend is running, so an unanimated call can cut it short.
    if (appearance == m_target && !(m_animation && m_animation->state() == QAbstractAnimation::Running))
        return;
    m_target = appearance;
    const AppTheme target = appearance == Appearance::dark ? AppTheme::dark() : AppTheme::light();
    if (!animated) {
        // Stopping short of the end does not emit finished(), so settle() is called here directly.
        if (m_animation)
            m_animation->stop();
        m_current = target;
        settle();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        // Connected once and reused for both directions, so the goal is read from m_target on each
        // frame; a captured theme would stay that of the first call. Frames only emit changed();
        // the application palette waits for settle().
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            const qreal t = v.toReal();
            const AppTheme to = m_target == Appearance::dark ? AppTheme::dark() : AppTheme::light();
            m_current.colors = ColorRoles::lerp(m_from.colors, to.colors, t);
            m_current.vuv = &VuvColors::lerp(*m_from.vuv, to.vuv, t);
            m_current.text = vuvTextTheme(m_current.colors.onSurface);
            emit changed();
        });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            m_current = m_target == Appearance::dark ? AppTheme::dark() : AppTheme::light();
            settle();
        });
    }
    // start() does nothing on a running animation, hence the stop. Blending from m_current avoids
    // a jump: turned back to light when 40% of the way to dark, it starts from that 40% mix and
    // takes a full 200 ms.
    m_animation->stop();
    m_from = m_current;
    m_animation->setDuration(200);
    m_animation->setEasingCurve(standardEasing());
    m_animation->start();
}

void Theme::settle()
{
    // Applied before the signal, so listeners already find the new palette and fonts.
    if (m_applied)
        applyToApplication();
    emit changed();
}

void Theme::applyToApplication()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // First successful call only; later ones would add duplicate connections. Without a
    // QApplication the flag stays false, so a later call still does this setup.
    if (!m_applied) {
        // The user's text size follows the desktop while the program runs.
        Accessibility &a11y = Accessibility::instance();
        setTextScale(a11y.textScale());
        connect(&a11y, &Accessibility::textScaleChanged, this, [this](double scale) {
            setTextScale(scale);
            settle();
        });
    }
    m_applied = true;
    if (!qobject_cast<AppStyle *>(QApplication::style()))
        QApplication::setStyle(new AppStyle);
    QApplication::setPalette(m_current.palette());
    QToolTip::setPalette(m_current.palette());
    QToolTip::setFont(vuvText(12, {.weight = 600}).font());
    QApplication::setFont(m_current.text[TextRole::bodyMedium].font());
}

void followTheme(QWidget *widget)
{
    // With the widget as context, Qt drops the connection when it is destroyed, so the captured
    // pointer is not used afterwards.
    QObject::connect(&theme(), &Theme::changed, widget, [widget] { widget->update(); });
}

} // namespace vuv
