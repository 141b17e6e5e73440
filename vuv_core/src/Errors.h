#pragma once

#include <QString>
#include <exception>

namespace vuv {

// The base of the domain's failures: each carries the user-facing message.
class VuvError : public std::exception
{
public:
    explicit VuvError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Text that does not parse: an unknown enumeration value, a bad day key, a bad address.
class FormatError : public VuvError
{
public:
    using VuvError::VuvError;
};

// A required JSON key that is missing, null or of the wrong type.
class JsonTypeError : public VuvError
{
public:
    using VuvError::VuvError;
};

// An operation asked of something that is not in a state to do it.
class StateError : public VuvError
{
public:
    using VuvError::VuvError;
};

// Integer arithmetic without a defined result: a division by zero, or a result
// outside the 64-bit range. Thrown instead of letting the hardware trap.
class ArithmeticError : public VuvError
{
public:
    using VuvError::VuvError;
};

} // namespace vuv
