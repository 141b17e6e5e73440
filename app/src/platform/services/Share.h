#pragma once

#include "platform/services/PlatformService.h"

#include <QCoroTask>

namespace vuv {

// Hands a document to the desktop (on Linux: opens it in the default application).
class Share : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::Share; }

    virtual QCoro::Task<void> share(QString fileName, QByteArray bytes, QString mimeType) = 0;
};

} // namespace vuv
