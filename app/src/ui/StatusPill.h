#pragma once

#include "enums/TaskStatus.h"
#include "ui/VuvPill.h"

namespace vuv {

// The status of a task in its status colours.
class StatusPill : public VuvPill
{
    Q_OBJECT
public:
    explicit StatusPill(TaskStatus status, PillSize size = PillSize::regular, QWidget *parent = nullptr);

    TaskStatus status() const { return m_status; }
    void setStatus(TaskStatus status);
    PillLook look() const override { return lookFor(m_status); }

    static PillLook lookFor(TaskStatus status);

private:
    TaskStatus m_status;
};

} // namespace vuv
