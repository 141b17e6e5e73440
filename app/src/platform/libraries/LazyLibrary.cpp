/*
 * Loads the library at the first symbol lookup and resolves symbols from it, throwing StateError
 * when either step fails.
 */
#include "platform/libraries/LazyLibrary.h"

#include "Errors.h"

namespace vuv {

LazyLibrary::LazyLibrary(const QString &name, int version) : m_library(name, version) {}

QFunctionPointer LazyLibrary::address(const char *symbol)
{
    // Once loaded, later lookups skip the load; after a failed load, the next lookup tries again.
    if (!m_library.isLoaded() && !m_library.load())
        throw StateError(QStringLiteral("The library %1 could not be loaded: %2")
                             .arg(m_library.fileName(), m_library.errorString()));
    const QFunctionPointer function = m_library.resolve(symbol);
    if (!function)
        throw StateError(
            QStringLiteral("The library %1 has no function %2").arg(m_library.fileName(), QString::fromLatin1(symbol)));
    return function;
}

} // namespace vuv
