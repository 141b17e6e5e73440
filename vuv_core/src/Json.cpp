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

qint64 toInt(const QJsonValue &v, const QString &what)
{
    if (!v.isDouble())
        fail(what, "an integer");
    const double d = v.toDouble();
    // 2^63 itself is not representable as qint64; reject it and anything beyond.
    if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        fail(what, "an integer");
    return static_cast<qint64>(d);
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
