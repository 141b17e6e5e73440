#pragma once

#include <QJsonObject>
#include <QString>

namespace vuv {

// One comment on a report.
struct DprComment
{
    qint64 id = 0;
    QString authorName;
    // "employee" or "staff"; a comment that names no author kind is staff's.
    QString authorKind = QStringLiteral("staff");
    QString body;
    // ISO instant.
    QString createdAt;

    bool byEmployee() const { return authorKind == u"employee"; }

    static DprComment fromJson(const QJsonObject &o);
    QJsonObject toJson() const;
    bool operator==(const DprComment &) const = default;
};

} // namespace vuv
