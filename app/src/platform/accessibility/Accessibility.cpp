#include "platform/accessibility/Accessibility.h"

#include "platform/accessibility/PortalAccessibility.h"

#include <QGuiApplication>
#include <QPointer>

#include <cmath>

namespace vuv {

namespace {
QPointer<Accessibility> g_installed;
} // namespace

Accessibility::Accessibility(QObject *parent) : QObject(parent), m_forcedByEnv(qgetenv("VUV_REDUCED_MOTION") == "1") {}

Accessibility::~Accessibility() = default;

bool Accessibility::reducedMotion() const
{
    if (m_forcedByEnv)
        return true;
    if (m_setting)
        return *m_setting;
    return m_systemReduced;
}

bool Accessibility::largeText() const
{
    // 1.3 × 10 is 12.999… in binary; a small tolerance keeps 1.3 "large".
    return m_textScale * 10.0 >= 13.0 - 1e-9;
}

void Accessibility::updateReducedMotion(const std::function<void()> &change)
{
    const bool before = reducedMotion();
    change();
    const bool after = reducedMotion();
    if (before != after)
        emit reducedMotionChanged(after);
}

void Accessibility::setReducedMotionSetting(std::optional<bool> reduced)
{
    updateReducedMotion([&] { m_setting = reduced; });
}

void Accessibility::setSystemReducedMotion(bool reduced)
{
    updateReducedMotion([&] { m_systemReduced = reduced; });
}

void Accessibility::setSystemTextScale(double scale)
{
    // A broken or absurd reading must not make the interface unusable.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    scale = std::clamp(scale, 0.5, 3.0);
    if (qFuzzyCompare(scale, m_textScale))
        return;
    m_textScale = scale;
    emit textScaleChanged(scale);
}

void Accessibility::setSystemColorScheme(ColorScheme scheme)
{
    if (scheme == m_colorScheme)
        return;
    m_colorScheme = scheme;
    emit colorSchemeChanged(scheme);
}

Accessibility &Accessibility::instance()
{
    if (g_installed)
        return *g_installed;
    static QPointer<Accessibility> fallback;
    if (!fallback) {
        const QString platform = QGuiApplication::platformName();
        const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
        if (headless || !qApp)
            fallback = new StaticAccessibility(qApp);
        else
            fallback = new PortalAccessibility(qApp);
    }
    return *fallback;
}

void Accessibility::setInstance(Accessibility *service)
{
    g_installed = service;
}

} // namespace vuv
