/*
 * Creates the report editor for a day key, without a parent.
 */
#include "features/employee/report_editor/DprEditorScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *dprEditorScreen(const QString &dayKey)
{
    return new employee::DprEditorScreen(dayKey);
}

} // namespace vuv::pages
