#pragma once

#include "theme/ColorRoles.h"
#include "theme/Tokens.h"

#include <QColor>

namespace vuv::staff {

// The staff console's named colour tones beyond the colour scheme, for one
// brightness. A plain value: computed from the scheme, the token set and the
// brightness, so a table test can feed it any token set.
struct HrTones
{
    QColor line;            // hairlines, card outlines, the page header's border
    QColor card;            // card fill, unselected chips
    QColor inputFill;       // text fields, selects
    QColor body;            // message text of dialogs
    QColor warm;            // holiday cards, the missing-reports pane
    QColor dangerOutline;   // outline of the backup panel
    QColor dangerFill;      // a field in error, the backup panel
    QColor selected;        // fill of selected rows and choices
    QColor selectedOutline; // their outline
    QColor dirty;           // rows with unsaved edits
    QColor muted;           // muted register cells
    QColor lockedText;      // text of the payroll locked banner

    static HrTones of(const ColorRoles &scheme, const VuvTokenSet &tokens, bool dark);
};

namespace HrTonesX {
// The tones of the theme in effect; cheap enough to call at every paint.
HrTones hr();
} // namespace HrTonesX

} // namespace vuv::staff
