#include "features/staff/widgets/documents/PrintedNotice.h"

#include "features/staff/widgets/Toast.h"
#include "ui/Snack.h"

#include <QFileInfo>

namespace vuv::staff {

QString queueName(const PrintedTo &to)
{
    return to.name.isEmpty() ? QStringLiteral("the printer") : to.name;
}

QString savedToText(const PrintedTo &to)
{
    return QStringLiteral("Saved to ") + QFileInfo(to.name).fileName();
}

void showPrinted(QWidget *context, const PrintedTo &to, const QString &sentText, QPointer<Printing> printing)
{
    if (!to.isFile()) {
        toast(context, to.waits ? sentText + QStringLiteral(". The printer ") + queueName(to) +
                                      QStringLiteral(" is paused; the job waits until it is resumed")
                                : sentText);
        return;
    }
    const QString path = to.name;
    showSnack(context, savedToText(to),
              {.kind = SnackKind::success, .action = QStringLiteral("Open folder"), .onAction = [printing, path] {
                   if (printing)
                       printing->showFolder(path);
               }});
}

} // namespace vuv::staff
