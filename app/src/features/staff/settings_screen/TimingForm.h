#pragma once

#include "features/staff/settings_screen/SectionForm.h"

#include <QList>
#include <QSet>

namespace vuv {
class Pressable;
}

namespace vuv::staff {
class HrField;
}

namespace vuv::staff::settings {

class TapField;

// Opens the time picker on `current` ("HH:mm"), or on `fallback` minutes when
// it is no time, and hands a confirmed time to `store` as "HH:mm" while
// `owner` lives; a dismissed picker changes nothing.
void pickTime(QWidget *owner, const QString &current, int fallback, std::function<void(const QString &)> store);

// "Default attendance timing": the default times, late grace, overtime start
// and the weekly off days.
class TimingForm : public SectionForm
{
    Q_OBJECT
public:
    TimingForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent = nullptr);

    // The overtime start as the field shows it ("9.00" for 540) and reads it
    // back in minutes (−60 when unreadable).
    static QString otText(int minutes);
    static int otMinutes(const QString &text);

    AttendanceSettings value() const;
    TapField *inField() const { return m_inField; }
    TapField *outField() const { return m_outField; }
    TapField *halfField() const { return m_halfField; }
    HrField *graceField() const { return m_grace; }
    HrField *otField() const { return m_ot; }
    Pressable *dayChip(int day) const { return m_chips.value(day - 1); }

protected:
    QJsonObject valueObject() const override { return value().toJson(); }
    QJsonObject loadedObject() const override { return m_s.toJson(); }
    void load(const AppSettings &settings, bool resetControls) override;
    QStringList problems() const override { return value().validate(); }
    Send sender() const override;
    QString section() const override { return QStringLiteral("attendance"); }

private:
    void refresh();
    void toggleDay(int day);

    AttendanceSettings m_s;
    QString m_in;
    QString m_out;
    QString m_half;
    QSet<int> m_offs;
    TapField *m_inField;
    TapField *m_outField;
    TapField *m_halfField;
    HrField *m_grace;
    HrField *m_ot;
    QList<Pressable *> m_chips;
};

} // namespace vuv::staff::settings
