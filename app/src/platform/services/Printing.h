#pragma once

#include "platform/services/PlatformService.h"

#include <QCoroTask>

#include <functional>

class QPagedPaintDevice;

namespace vuv {

// Paints a document onto the device; called once per device (PDF or printer).
using PaintDocument = std::function<void(QPagedPaintDevice &)>;

// The system print dialog.
class Printing : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::Printing; }

    // Shows the print dialog; answers whether the document was sent to a printer.
    virtual QCoro::Task<bool> print(QString jobName, PaintDocument paint) = 0;
};

} // namespace vuv
