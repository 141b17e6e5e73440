#pragma once

#include <QString>

class QHBoxLayout;
class QLineEdit;

namespace vuv::staff {

// The inside of a staff search box, added to its row: the search icon and
// `edit` as bare text on the box's own background (no frame, the theme's
// text and hint colours, following a change of theme). The box paints its
// outline; the edit takes the row's spare width.
void addSearchEdit(QHBoxLayout *row, QLineEdit *edit, const QString &placeholder, const QString &accessibleName);

} // namespace vuv::staff
