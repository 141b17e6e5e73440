#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

// Strict readers shared by every record: a required key must be present, not
// null and of its type, else JsonTypeError. Optional readers give the default
// for a missing or null key but still refuse a value of another type.
//
// Qt's JSON keeps no difference between 5 and 5.0, so an integral real reads
// as an integer and a real field accepts integers.
namespace vuv::json {

QString requireString(const QJsonObject &o, const QString &key);
qint64 requireInt(const QJsonObject &o, const QString &key);
double requireNumber(const QJsonObject &o, const QString &key);
bool requireBool(const QJsonObject &o, const QString &key);
QJsonArray requireArray(const QJsonObject &o, const QString &key);
QJsonObject requireObject(const QJsonObject &o, const QString &key);

QString optString(const QJsonObject &o, const QString &key, const QString &fallback = {});
qint64 optInt(const QJsonObject &o, const QString &key, qint64 fallback = 0);
double optNumber(const QJsonObject &o, const QString &key, double fallback = 0);
bool optBool(const QJsonObject &o, const QString &key, bool fallback = false);
QJsonArray optArray(const QJsonObject &o, const QString &key);
// Missing or null gives std::nullopt-like emptiness through `present`.
bool isPresent(const QJsonObject &o, const QString &key);

// Missing or null gives nothing; a value of another type still throws.
std::optional<QString> maybeString(const QJsonObject &o, const QString &key);
std::optional<qint64> maybeInt(const QJsonObject &o, const QString &key);
std::optional<double> maybeNumber(const QJsonObject &o, const QString &key);
std::optional<bool> maybeBool(const QJsonObject &o, const QString &key);

// Nothing is written as null.
template<typename T>
QJsonValue nullable(const std::optional<T> &v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

// Writes each record of a list through its toJson().
template<typename T>
QJsonArray toArray(const QList<T> &items)
{
    QJsonArray a;
    for (const T &item : items)
        a.append(item.toJson());
    return a;
}

// The value as a 64-bit integer when it is a whole number inside the qint64
// range, read exactly (no detour through a double); nothing for any other
// value, fractions, non-finite numbers and numbers beyond the range included.
std::optional<qint64> exactInteger(const QJsonValue &v);

// Converts one value; `what` names it in the error message.
qint64 toInt(const QJsonValue &v, const QString &what);
QString toString(const QJsonValue &v, const QString &what);
QJsonObject toObject(const QJsonValue &v, const QString &what);

// Reads every element of a required list as an object and builds one record each.
template<typename T, typename Make>
QList<T> requireList(const QJsonObject &o, const QString &key, Make make)
{
    const QJsonArray a = requireArray(o, key);
    QList<T> out;
    out.reserve(a.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        out.append(make(toObject(a.at(i), key + u'[' + QString::number(i) + u']')));
    return out;
}

// As requireList, but a missing or null key is an empty list.
template<typename T, typename Make>
QList<T> optList(const QJsonObject &o, const QString &key, Make make)
{
    if (!isPresent(o, key))
        return {};
    return requireList<T>(o, key, make);
}

} // namespace vuv::json
