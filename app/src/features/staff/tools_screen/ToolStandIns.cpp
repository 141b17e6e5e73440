#include "features/staff/tools_screen/ToolStandIns.h"

#include "features/staff/tools_screen/IdCardDesigner.h"
#include "features/staff/widgets/import/ImportWizard.h"

namespace vuv::staff::tools {

QWidget *biometricImportPanel()
{
    return new ImportWizard;
}

QWidget *idCardDesignerPanel(bool wide)
{
    return new IdCardDesigner(wide);
}

} // namespace vuv::staff::tools
