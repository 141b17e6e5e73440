#pragma once

#include <QJsonObject>
#include <QString>

namespace vuv {

// An in-app notification.
struct AppNotification
{
    qint64 id = 0;
    // Names the event; the notification screens choose an icon by it.
    QString kind;
    QString title;
    QString body;
    // What to open ("today", "report:<day>", ...); empty when there is nothing to open.
    QString link;
    // ISO instant.
    QString createdAt;
    bool read = false;

    static AppNotification fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const AppNotification &) const = default;
};

} // namespace vuv
