#include "features/staff/tools_screen/ToolStandIns.h"

#include "features/staff/tools_screen/IdCardDesigner.h"

#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/import/ImportWizard.h"

namespace vuv::staff::tools {

namespace {
// A clearly marked placeholder until the real tool lands.
QWidget *standIn(char32_t icon, const QString &title)
{
    return new HrCard(new HrEmpty(icon, title, QStringLiteral("This tool arrives in a later build.")));
}
} // namespace

QWidget *biometricImportPanel()
{
    return new ImportWizard;
}

QWidget *idCardDesignerPanel(bool wide)
{
    return new IdCardDesigner(wide);
}

} // namespace vuv::staff::tools
