/*
 * Turns a state into the words, colours and icon of a pill. The object keeps only the kind and
 * announces a change through lookChanged(); look() works the rest out afresh from the theme in
 * effect.
 */
#include "ui/StatePill.h"

#include "theme/Theme.h"

namespace vuv {

using namespace Qt::StringLiterals;

StatePill::StatePill(StatePillKind kind, PillSize size, QWidget *parent) : VuvPill(size, parent), m_kind(kind)
{
    // Called here, not left to the base constructor: during that one m_kind is not set yet and
    // look() would not reach this class.
    lookChanged();
}

void StatePill::setKind(StatePillKind kind)
{
    m_kind = kind;
    lookChanged();
}

PillLook StatePill::lookFor(StatePillKind kind)
{
    const ColorRoles &c = theme().colors();
    const VuvColors &v = theme().vuv();
    switch (kind) {
    case StatePillKind::reviewed:
        return {u"Reviewed"_s, c.primaryContainer, c.onPrimaryContainer, 0xEF76, true};
    case StatePillKind::unreviewed:
        return {u"Unreviewed"_s, Qt::transparent, c.onSurfaceVariant, 0xE836, false, c.outline};
    case StatePillKind::approved: {
        // Approved and sent back borrow the colours of completed and delayed tasks, so a change to
        // those shows here too.
        const StateColors &s = v.status(TaskStatus::completed);
        return {u"Approved"_s, s.fill, s.fg, 0xF577, true};
    }
    case StatePillKind::sentBack: {
        const StateColors &s = v.status(TaskStatus::delayed);
        return {u"Sent back"_s, s.fill, s.fg, 0xE166, false, std::nullopt, true};
    }
    case StatePillKind::draft:
        return {u"Draft"_s, c.surfaceContainerHighest, c.onSurfaceVariant, 0xE745, false};
    case StatePillKind::finalised:
        return {u"Finalised"_s, c.inverseSurface, c.onInverseSurface, 0xE899, true};
    case StatePillKind::queued:
        return {u"Queued"_s, c.tertiaryContainer, c.onTertiaryContainer, 0xEA0A, false, std::nullopt, true};
    case StatePillKind::syncing:
        return {u"Syncing"_s, c.primaryContainer, c.onPrimaryContainer, 0xEB5A, false};
    case StatePillKind::syncFailed:
        return {u"Sync failed"_s, c.errorContainer, c.onErrorContainer, 0xE629, false};
    }
    // Reached only by a value outside the enumerators, as each case returns.
    return {};
}

} // namespace vuv
