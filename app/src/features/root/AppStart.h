#pragma once

#include "platform/providers/Providers.h"

#include <QList>
#include <QString>

class QMainWindow;

namespace vuv {

class SecureStorage;
class VuvApp;

struct StartOptions
{
    // Where the local store lives; the application's data directory when empty.
    QString dataDirectory;
    // Extra provider overrides (tests).
    QList<Override> overrides;
};

// What start-up produced: the root view, or the message shown instead of it.
struct StartResult
{
    VuvApp *app = nullptr;
    QString failure;
    bool ok() const { return app != nullptr; }
};

// Starts the application in `window`: opens the local store (creating its
// directory), creates the provider container with the store and the keychain,
// and shows the root view. When the store cannot be opened the window shows
// why (the path and the database's error) instead, and the program ends with
// a failure status once that window is closed.
StartResult startApp(QMainWindow &window, SecureStorage *secureStorage, const StartOptions &options = {});

} // namespace vuv
