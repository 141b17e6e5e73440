/*
 * Builds two of the tool panels, a new widget at each call and without a parent, which the caller
 * has to adopt.
 */
#include "features/staff/tools_screen/ToolStandIns.h"

#include "features/staff/tools_screen/IdCardDesigner.h"
#include "features/staff/widgets/import/ImportWizard.h"

namespace vuv::staff::tools {

QWidget *biometricImportPanel()
{
    return new ImportWizard;
}

QWidget *idCardDesignerPanel(bool wide, ProviderContainer *container)
{
    return new IdCardDesigner(wide, container);
}

} // namespace vuv::staff::tools
