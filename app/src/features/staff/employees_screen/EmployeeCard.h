#pragma once

#include "models/Employee.h"
#include "ui/Pressable.h"

namespace vuv::staff {

class ActivePill;
class PersonCell;

// One employee of the directory on a narrow window: who, the code with the
// designation and department, the status and a chevron; a tap opens the profile.
class EmployeeCard : public Pressable
{
    Q_OBJECT
public:
    explicit EmployeeCard(QWidget *parent = nullptr);

    // "VUV-007 · Designer · Sales"; empty parts are left out.
    static QString lineFor(const Employee &employee);

    void setEmployee(const Employee &employee);
    PersonCell *person() const { return m_person; }
    ActivePill *pill() const { return m_pill; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }

private:
    PersonCell *m_person;
    ActivePill *m_pill;
};

} // namespace vuv::staff
