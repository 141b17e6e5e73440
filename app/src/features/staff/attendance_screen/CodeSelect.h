#pragma once

#include "enums/AttendanceCode.h"
#include "ui/PopupMenu.h"
#include "ui/Pressable.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vuv::staff {

// The attendance code of one row on the daily sheet: a 38 px box on the
// code's own colours that opens the list of the ten codes. Without a change
// action it is dimmed and does not open.
class CodeSelect : public Pressable
{
    Q_OBJECT
public:
    static constexpr int boxHeight = 38;

    explicit CodeSelect(const QString &name, QWidget *parent = nullptr);

    // "P · Present" … "WFH½ · WFH half"; "Not marked" for none.
    static QString codeText(const std::optional<AttendanceCode> &code);
    // The text after the first " · " ("Present", "Leave · 0 paid").
    static QString codeName(AttendanceCode code);

    void setName(const QString &name);
    void setCode(const std::optional<AttendanceCode> &code);
    std::optional<AttendanceCode> code() const { return m_code; }
    void setOnChanged(std::function<void(AttendanceCode)> onChanged);
    // The open menu, if any.
    PopupMenu *menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }

private:
    void open();
    void describe();

    QString m_name;
    std::optional<AttendanceCode> m_code;
    std::function<void(AttendanceCode)> m_onChanged;
    QPointer<PopupMenu> m_menu;
};

} // namespace vuv::staff
