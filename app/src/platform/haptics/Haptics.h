#pragma once

// Haptic feedback. Desktops have no vibration motor, so this does nothing but
// count, which lets tests check that, e.g., a rejected form gave a heavy tap.
//
//   Haptics::instance().heavy();
//   QCOMPARE(Haptics::instance().count(HapticKind::Heavy), 1);
//
// HOW TO REACH IT: Haptics::instance() (or `hapticsProvider`, the same object).
// Tests start from resetCounts() or install their own with ScopedHaptics.

#include <QObject>

#include <array>

namespace vuv {

enum class HapticKind { Light, Medium, Heavy, Selection };

class Haptics : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void light() { play(HapticKind::Light); }
    void medium() { play(HapticKind::Medium); }
    void heavy() { play(HapticKind::Heavy); }
    void selection() { play(HapticKind::Selection); }
    void play(HapticKind kind);

    int count(HapticKind kind) const { return m_counts[size_t(kind)]; }
    int total() const;
    void resetCounts() { m_counts = {}; }

    static Haptics &instance();
    // Installs `haptics` (not owned); null goes back to the process default.
    static void setInstance(Haptics *haptics);

signals:
    void played(vuv::HapticKind kind);

private:
    std::array<int, 4> m_counts{};
};

class ScopedHaptics
{
public:
    explicit ScopedHaptics(Haptics &haptics) : m_previous(&Haptics::instance()) { Haptics::setInstance(&haptics); }
    ~ScopedHaptics() { Haptics::setInstance(m_previous); }
    ScopedHaptics(const ScopedHaptics &) = delete;
    ScopedHaptics &operator=(const ScopedHaptics &) = delete;

private:
    Haptics *m_previous;
};

} // namespace vuv
