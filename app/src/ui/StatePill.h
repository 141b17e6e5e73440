#pragma once

#include "ui/VuvPill.h"

namespace vuv {

enum class StatePillKind { reviewed, unreviewed, approved, sentBack, draft, finalised, queued, syncing, syncFailed };

// The state of a report, a payroll month or an item waiting to be sent.
class StatePill : public VuvPill
{
    Q_OBJECT
public:
    explicit StatePill(StatePillKind kind, PillSize size = PillSize::regular, QWidget *parent = nullptr);

    StatePillKind kind() const { return m_kind; }
    void setKind(StatePillKind kind);
    PillLook look() const override { return lookFor(m_kind); }

    // In the theme in effect.
    static PillLook lookFor(StatePillKind kind);

private:
    StatePillKind m_kind;
};

} // namespace vuv
