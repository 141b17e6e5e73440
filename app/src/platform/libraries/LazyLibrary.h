#pragma once

#include <QLibrary>
#include <QString>

namespace vuv {

// A C library opened when first needed instead of linked. A linked library is
// loaded, with everything it needs in turn, before main() runs; for the
// libraries only some features use (the HTTP transport, spreadsheets) that
// cost is paid on every start, before the first frame.
//
// The library is found the way a linked one would be (by its versioned name
// on the system's library path); nothing is ever loaded from elsewhere.
class LazyLibrary
{
public:
    // `name` without prefix or suffix ("curl"), `version` its major version.
    LazyLibrary(const QString &name, int version);

    // The function `symbol` of the library, which is loaded on the first call.
    // Throws StateError naming the library when it or the symbol is missing.
    template<typename Function>
    void bind(Function &slot, const char *symbol)
    {
        slot = reinterpret_cast<Function>(address(symbol));
    }

private:
    QFunctionPointer address(const char *symbol);

    QLibrary m_library;
};

} // namespace vuv
