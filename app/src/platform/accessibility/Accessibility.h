#pragma once

// Reduced motion, text scale and the system colour scheme, as the desktop
// reports them, with the application's own overrides applied.
//
// HOW TO REACH IT: Accessibility::instance() (or `accessibilityProvider` from
// ServiceProviders.h, which returns the same object). Tests install a
// SettableAccessibility with ScopedAccessibility.
//
// Motion does not ask here: AnimatedValue (ui/Motion.h) decides whether a
// change jumps, by its policy; motion it cannot run asks
// AnimatedValue::jumps(owner, policy). Read the settings themselves:
//
//   const auto &a11y = Accessibility::instance();
//   const double scale = a11y.textScale();
//   connect(&a11y, &Accessibility::reducedMotionChanged, this, [this](bool) { ... });
//
// Reduced motion, strongest first:
//   1. the environment variable VUV_REDUCED_MOTION=1 forces it on;
//   2. the app setting (setReducedMotionSetting) when one is given;
//   3. the desktop: animations disabled in the settings portal.

#include <QObject>

#include <functional>
#include <optional>

namespace vuv {

enum class ColorScheme {
    NoPreference, // the desktop says nothing; the app shows light
    Light,
    Dark,
};

class Accessibility : public QObject
{
    Q_OBJECT
public:
    ~Accessibility() override;

    bool reducedMotion() const;
    // The desktop's text scaling factor, 1.0 by default.
    double textScale() const { return m_textScale; }
    // The text scale turns a 10-point text into 13 points or more.
    bool largeText() const;
    ColorScheme colorScheme() const { return m_colorScheme; }

    // The app's own choice; nullopt follows the desktop.
    void setReducedMotionSetting(std::optional<bool> reduced);
    std::optional<bool> reducedMotionSetting() const { return m_setting; }
    bool reducedMotionForcedByEnvironment() const { return m_forcedByEnv; }

    // The process-wide service: the one a test or the host installed, else
    // (created on first use) the settings-portal reader, or plain defaults on
    // the offscreen and minimal platforms where there is no desktop to follow.
    static Accessibility &instance();
    // Installs `service` (not owned); null goes back to the default.
    static void setInstance(Accessibility *service);

    // Starts following the desktop, where there is one to ask. The host calls
    // it once the first frame is on screen: asking reaches the session bus,
    // which may first have to be started. Until then the defaults hold.
    virtual void followDesktop() {}

signals:
    void reducedMotionChanged(bool reduced);
    void textScaleChanged(double scale);
    void colorSchemeChanged(vuv::ColorScheme scheme);

protected:
    explicit Accessibility(QObject *parent = nullptr);

    // What the desktop reports; each emits its change signal when the effective value changes.
    void setSystemReducedMotion(bool reduced);
    void setSystemTextScale(double scale);
    void setSystemColorScheme(ColorScheme scheme);

private:
    void updateReducedMotion(const std::function<void()> &change);

    bool m_systemReduced = false;
    std::optional<bool> m_setting;
    bool m_forcedByEnv = false;
    double m_textScale = 1.0;
    ColorScheme m_colorScheme = ColorScheme::NoPreference;
};

// Defaults only (no desktop to ask); the base of the test double.
class StaticAccessibility : public Accessibility
{
    Q_OBJECT
public:
    explicit StaticAccessibility(QObject *parent = nullptr) : Accessibility(parent) {}
};

// The test double: the "desktop" values are set by the test.
class SettableAccessibility final : public StaticAccessibility
{
    Q_OBJECT
public:
    using StaticAccessibility::StaticAccessibility;
    void setSystemReducedMotion(bool reduced) { Accessibility::setSystemReducedMotion(reduced); }
    void setSystemTextScale(double scale) { Accessibility::setSystemTextScale(scale); }
    void setSystemColorScheme(ColorScheme scheme) { Accessibility::setSystemColorScheme(scheme); }
};

class ScopedAccessibility
{
public:
    explicit ScopedAccessibility(Accessibility &service) : m_previous(&Accessibility::instance())
    {
        Accessibility::setInstance(&service);
    }
    ~ScopedAccessibility() { Accessibility::setInstance(m_previous); }
    ScopedAccessibility(const ScopedAccessibility &) = delete;
    ScopedAccessibility &operator=(const ScopedAccessibility &) = delete;

private:
    Accessibility *m_previous;
};

} // namespace vuv
