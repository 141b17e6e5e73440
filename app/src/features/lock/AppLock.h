#pragma once

#include "platform/providers/Providers.h"

#include <QDateTime>

namespace vuv {

// Whether the program is locked behind the lock screen.
//
// The first answer waits until both the stored biometric preference and the
// session restored at start-up are known (the preference comes from the
// keychain at once, the session may need the server): locked when the
// preference is on and that session is signed in. A keyring left locked at
// start holds the answer until the session read from it again is known. After that, changes of
// the preference or of the session never lock or unlock by themselves; only
// unlock() and a return from more than 60 s in the background do.
class AppLock : public Notifier<bool>
{
    Q_OBJECT
public:
    bool build() override;

    // The program went to the background; the latest moment counts.
    void paused();
    // It came back: locks when unlock with the reader is on, someone is signed
    // in and more than 60 s passed since paused().
    void resumed();
    void unlock();

    static constexpr qint64 backgroundLimitMs = 60000;

private:
    bool m_decided = false;
    bool m_built = false;
    QDateTime m_pausedAt;
};

extern const NotifierProvider<AppLock> appLockProvider;

} // namespace vuv
