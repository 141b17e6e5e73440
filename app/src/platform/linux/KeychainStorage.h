#pragma once

#include "platform/services/SecureStorage.h"

#include <chrono>

namespace QKeychain {
class Job;
}

namespace vuv {

// The keyring holds the entry, but locked, and nobody was asked to unlock it.
class KeyringLocked : public KeyringError
{
public:
    using KeyringError::KeyringError;
};

// The secure store over the desktop's Secret Service (through qtkeychain).
// Never falls back to qtkeychain's plaintext settings file, and never waits
// longer than `limit` for a keyring that does not answer.
//
// With a `notePath`, a file there notes that this profile has written to the
// keyring; until it exists every read finds nothing without asking the keyring.
// Removals always reach the keyring, so signing out clears what any run wrote.
// On a first start that spares the start path the keyring daemon (which a
// D-Bus activation may first have to launch) before the connect screen shows.
class KeychainStorage final : public SecureStorage
{
    Q_OBJECT
public:
    // Room for the user to answer the keyring's unlock prompt; a shorter limit
    // sent someone still typing that password back to the connect screen.
    static constexpr std::chrono::milliseconds kDefaultLimit{60000};

    explicit KeychainStorage(QString service = QStringLiteral("Vozivida"),
                             std::chrono::milliseconds limit = kDefaultLimit, QString notePath = {},
                             QObject *parent = nullptr);

    // Reads never ask the person to unlock the keyring (for a process with
    // no window to ask from): an entry held locked fails with KeyringLocked
    // without a prompt, and an entry the keyring does not hold reads as
    // missing without asking it for the secret.
    void neverAskToUnlock() { m_neverAsk = true; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    // Starts the job and waits for it within the limit. Gives the text a read
    // found, an empty text for a finished write or delete, none for a missing entry.
    QCoro::Task<std::optional<QString>> run(QKeychain::Job *job);
    // Whether the keyring holds the key in a collection that is locked. The
    // Secret Service's search names such entries without unlocking anything.
    QCoro::Task<bool> heldLocked(QString key);
    struct Held
    {
        bool answered = false;
        int unlocked = 0;
        int locked = 0;
    };
    // The entries under the key, unlocked and locked, as the Secret Service's
    // search finds them: it neither unlocks nor asks anybody.
    QCoro::Task<Held> held(QString key);
    // The note beside the program's data that an entry was ever written;
    // both touch the disk, so they run on a thread of their own.
    static bool nothingWritten(const QString &notePath);
    static void noteWriting(const QString &notePath);

    QString m_service;
    QString m_notePath;
    std::chrono::milliseconds m_limit;
    bool m_neverAsk = false;
};

} // namespace vuv
