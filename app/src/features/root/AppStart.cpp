#include "features/root/AppStart.h"

#include "Errors.h"
#include "data/local/LocalStore.h"
#include "features/lock/AppLockHooks.h"
#include "features/root/VuvApp.h"
#include "state/CoreProviders.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QVBoxLayout>

#include <future>
#include <memory>

namespace vuv {

namespace {

// What lives as long as the window: the store first, so that the container
// (which reaches the store) goes before it.
struct Runtime
{
    std::optional<LocalStore> store;
    std::unique_ptr<ProviderContainer> container;

    ~Runtime() { container.reset(); }
};

QWidget *failurePage(const QString &message, QMainWindow &window)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    column->addStretch(1);
    auto *title = new VuvLabel(QStringLiteral("Vozivida can't start"), vuvText(22, {.weight = 800}), page);
    title->setAlignment(Qt::AlignHCenter);
    auto *body = new VuvLabel(message, vuvText(14, {.line = 20}), page);
    body->setObjectName(QStringLiteral("startFailure"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    body->setMaximumTextWidth(520);
    body->setColorRole(&ColorRoles::onSurfaceVariant);
    auto *quit = new VuvButton(QStringLiteral("Quit"), VuvButtonVariant::primary, VuvButtonSize::medium, page);
    quit->setOnPressed([&window] { window.close(); });
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(body, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(quit, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

} // namespace

StoreOpening openLocalStoreAside()
{
    Attempt<QString> located = attemptNow([] { return LocalStore::applicationSupportDirectory(); });
    if (located.error) {
        // The start finds the same fault again and says it.
        if (!errorAs<VuvError>(located.error))
            std::rethrow_exception(located.error);
        return {};
    }
    return std::make_shared<std::future<LocalStore>>(
        std::async(std::launch::async, [directory = *located.value] { return LocalStore::open(directory); }));
}

StartResult startApp(QMainWindow &window, SecureStorage *secureStorage, const StartOptions &options)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window.setWindowTitle(QStringLiteral("Vozivida"));

    // Opening the store (on a first start, creating it) mostly waits for the
    // disk, so it runs on a thread of its own while the theme loads its fonts.
    QString directory = options.dataDirectory;
    Attempt<QString> located = attemptNow(
        [&directory] { return directory.isEmpty() ? LocalStore::applicationSupportDirectory() : directory; });
    std::future<LocalStore> opening;
    if (located.value) {
        directory = *located.value;
        if (options.opening && options.opening->valid() && options.dataDirectory.isEmpty())
            opening = std::move(*options.opening);
        else
            opening = std::async(std::launch::async, [directory] { return LocalStore::open(directory); });
    }
    theme().applyToApplication();

    auto runtime = std::make_shared<Runtime>();
    Attempt<LocalStore> opened = located.value ? attemptNow([&opening] { return opening.get(); })
                                               : Attempt<LocalStore>{std::nullopt, located.error};
    if (opened.error) {
        const std::optional<VuvError> failure = errorAs<VuvError>(opened.error);
        if (!failure)
            std::rethrow_exception(opened.error);
        const QString path =
            directory.isEmpty() ? LocalStore::kFileName : QDir(directory).filePath(LocalStore::kFileName);
        const QString message = QStringLiteral("The local database %1 could not be opened: %2")
                                    .arg(QDir::toNativeSeparators(path), failure->message());
        qCritical("Vozivida: %s", qUtf8Printable(message));
        window.setCentralWidget(failurePage(message, window));
        // Closing the window ends the program with a failure status.
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [] { QCoreApplication::exit(1); });
        return {nullptr, message};
    }
    runtime->store.emplace(std::move(*opened.value));

    QList<Override> overrides{localStoreProvider.overrideWithValue(&*runtime->store),
                              secureStorageProvider.overrideWithValue(secureStorage)};
    overrides.append(options.overrides);
    // The container has no automatic retry: a failed provider keeps its error
    // until something invalidates it.
    runtime->container = std::make_unique<ProviderContainer>(overrides);
    runtime->container->attachTo(&window);

    auto *app = new VuvApp(*runtime->container);
    attachAppLock(*app, *runtime->container);
    window.setCentralWidget(app);
    // A window reports its end before it deletes its children, so the pages
    // are deleted here first: they still reach the container, and the
    // container the store.
    QObject::connect(&window, &QObject::destroyed, [runtime](QObject *gone) mutable {
        QList<QPointer<QObject>> children;
        for (QObject *child : gone->children())
            children.append(child);
        for (const QPointer<QObject> &child : std::as_const(children))
            delete child.data();
        runtime.reset();
    });
    return {app, {}};
}

} // namespace vuv
