#pragma once

#include "platform/providers/Providers.h"

#include <QList>
#include <QString>

#include <future>
#include <memory>

class QMainWindow;

namespace vuv {

class LocalStore;
class SecureStorage;
class VuvApp;

// The local store being opened on a thread of its own, in the application's
// data directory (see openLocalStoreAside).
using StoreOpening = std::shared_ptr<std::future<LocalStore>>;

// Starts opening (on a first start, creating) the local store in the
// application's data directory, on a thread of its own. Needs the
// application's name and organisation, not the application object: the host
// calls it first thing, so that the disk's waits pass while the toolkit
// starts. None when the directory is unknown (startApp then says why).
StoreOpening openLocalStoreAside();

struct StartOptions
{
    // Where the local store lives; the application's data directory when empty.
    QString dataDirectory;
    // Extra provider overrides (tests).
    QList<Override> overrides;
    // The store already being opened in the application's data directory
    // (with no dataDirectory of its own).
    StoreOpening opening = {};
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
