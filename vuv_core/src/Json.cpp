#include "Json.h"

#include "Errors.h"

#include <cmath>

namespace vuv::json {

namespace {

[[noreturn]] void fail(const QString &what, const char *expected)
{
    throw JsonTypeError(QStringLiteral("Expected %1 for \"%2\"").arg(QLatin1String(expected), what));
}

QJsonValue required(const QJsonObject &o, const QString &key, const char *expected)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        fail(key, expected);
    return v;
}

} // namespace

bool isPresent(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return !v.isUndefined() && !v.isNull();
}

std::optional<qint64> exactInteger(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    // Qt keeps an integral JSON number that fits in 64 bits as an integer, and
    // toInteger() hands it over untouched; a real converts only when it is a
    // whole number inside the range. Going through toDouble() instead would
    // round everything beyond 2^53 and refuse the top 512 values below 2^63.
    // toInteger() signals "not convertible" only through its default, so a 0
    // is confirmed against the double; and Qt 6.4 turns NaN into INT64_MIN, so
    // non-finite values are refused before it is asked.
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    const qint64 i = v.toInteger(0);
    if (i == 0 && d != 0.0)
        return std::nullopt;
    return i;
}

qint64 toInt(const QJsonValue &v, const QString &what)
{
    const std::optional<qint64> i = exactInteger(v);
    if (!i)
        fail(what, "an integer");
    return *i;
}

QString toString(const QJsonValue &v, const QString &what)
{
    if (!v.isString())
        fail(what, "a text");
    return v.toString();
}

QJsonObject toObject(const QJsonValue &v, const QString &what)
{
    if (!v.isObject())
        fail(what, "an object");
    return v.toObject();
}

QString requireString(const QJsonObject &o, const QString &key)
{
    return toString(required(o, key, "a text"), key);
}

qint64 requireInt(const QJsonObject &o, const QString &key)
{
    return toInt(required(o, key, "an integer"), key);
}

double requireNumber(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = required(o, key, "a number");
    if (!v.isDouble())
        fail(key, "a number");
    return v.toDouble();
}

bool requireBool(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = required(o, key, "a boolean");
    if (!v.isBool())
        fail(key, "a boolean");
    return v.toBool();
}

QJsonArray requireArray(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = required(o, key, "a list");
    if (!v.isArray())
        fail(key, "a list");
    return v.toArray();
}

QJsonObject requireObject(const QJsonObject &o, const QString &key)
{
    return toObject(required(o, key, "an object"), key);
}

QString optString(const QJsonObject &o, const QString &key, const QString &fallback)
{
    return isPresent(o, key) ? requireString(o, key) : fallback;
}

qint64 optInt(const QJsonObject &o, const QString &key, qint64 fallback)
{
    return isPresent(o, key) ? requireInt(o, key) : fallback;
}

double optNumber(const QJsonObject &o, const QString &key, double fallback)
{
    return isPresent(o, key) ? requireNumber(o, key) : fallback;
}

bool optBool(const QJsonObject &o, const QString &key, bool fallback)
{
    return isPresent(o, key) ? requireBool(o, key) : fallback;
}

QJsonArray optArray(const QJsonObject &o, const QString &key)
{
    return isPresent(o, key) ? requireArray(o, key) : QJsonArray();
}

std::optional<QString> maybeString(const QJsonObject &o, const QString &key)
{
    return isPresent(o, key) ? std::optional(requireString(o, key)) : std::nullopt;
}

std::optional<qint64> maybeInt(const QJsonObject &o, const QString &key)
{
    return isPresent(o, key) ? std::optional(requireInt(o, key)) : std::nullopt;
}

std::optional<double> maybeNumber(const QJsonObject &o, const QString &key)
{
    return isPresent(o, key) ? std::optional(requireNumber(o, key)) : std::nullopt;
}

std::optional<bool> maybeBool(const QJsonObject &o, const QString &key)
{
    return isPresent(o, key) ? std::optional(requireBool(o, key)) : std::nullopt;
}

} // namespace vuv::json
