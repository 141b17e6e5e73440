#include "Host.h"
#include "MainWindow.h"

#include "features/root/AppStart.h"
#include "features/root/VuvApp.h"
#include "platform/services/PlatformService.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"

#include "MemorySecureStorage.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <QIcon>
#include <QTest>

#include <unistd.h>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// Before the application starts: the offscreen platform gets screens of the
// sizes people have (screens.json), the first of them the primary one.
const bool virtualScreens = [] {
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VUV_TEST_DATA_DIR "/screens.json");
    return true;
}();

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

class RecordingRegistry final : public PlatformRegistry
{
public:
    QStringList *events;
    explicit RecordingRegistry(QStringList *e) : events(e) {}
    void registerService(std::unique_ptr<PlatformService> service) override
    {
        events->append(QString::fromLatin1(serviceKindName(service->kind())));
    }
};

} // namespace

class tst_Host : public QObject
{
    Q_OBJECT
private slots:
    void registersSevenServicesInOrderBeforeTheApplication()
    {
        QStringList events;
        RecordingRegistry registry(&events);
        host::MainWindow window;
        host::loadWindow(registry, &window, [&] { events.append(u"root view"_qs); });

        const QStringList expected{u"file dialogs"_qs,
                                   u"local notifications"_qs,
                                   u"secure storage"_qs,
                                   u"time zone"_qs,
                                   u"biometric authentication"_qs,
                                   u"printing"_qs,
                                   u"share"_qs,
                                   u"root view"_qs};
        QCOMPARE(events, expected);
    }

    // The toolkit removes the startup id while other threads may read the
    // environment; kept last, its removal moves no other variable.
    void startupIdIsKeptLast_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("set") << true;
        QTest::newRow("not set") << false;
    }

    void startupIdIsKeptLast()
    {
        QFETCH(bool, set);
        const QByteArray before = qgetenv("DESKTOP_STARTUP_ID");
        const bool wasSet = qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID");
        if (set)
            qputenv("DESKTOP_STARTUP_ID", "launcher-42_TIME1234");
        else
            qunsetenv("DESKTOP_STARTUP_ID");
        qputenv("VUV_TEST_AFTER_STARTUP_ID", "1");
        const auto entries = [] {
            QList<QByteArray> all;
            for (char **entry = environ; *entry; ++entry)
                all.append(*entry);
            return all;
        };
        const QList<QByteArray> was = entries();

        host::keepStartupIdLast();

        QList<QByteArray> now = entries();
        if (set) {
            QCOMPARE(now.takeLast(), QByteArray("DESKTOP_STARTUP_ID=launcher-42_TIME1234"));
            QList<QByteArray> others = was;
            others.removeAll(QByteArray("DESKTOP_STARTUP_ID=launcher-42_TIME1234"));
            QCOMPARE(now, others);
        } else {
            QCOMPARE(now, was);
        }
        qunsetenv("VUV_TEST_AFTER_STARTUP_ID");
        if (wasSet)
            qputenv("DESKTOP_STARTUP_ID", before);
        else
            qunsetenv("DESKTOP_STARTUP_ID");
    }

    void windowIconIsTheBrandMarkAtEverySize()
    {
        const QIcon icon = host::windowIcon();
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QImage image = icon.pixmap(size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // The tile fills the middle; the rounded corner leaves the corner clear.
            QVERIFY(qAlpha(image.pixel(size / 2, size / 2 + size / 4)) == 255);
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    // Setting up the application leaves the icon to after the first frame:
    // turning its sizes into the window's property held the first picture up.
    void iconComesAfterTheFirstFrame()
    {
        host::setUpApplication();
        QVERIFY(QGuiApplication::windowIcon().isNull());
        QWidget window;
        window.resize(320, 200);
        bool framed = false;
        host::afterFirstFrame(&window, [&] {
            framed = true;
            host::giveWindowItsIcon(&window);
            QVERIFY(QGuiApplication::windowIcon().isNull());
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(framed);
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
        QCOMPARE(QGuiApplication::windowIcon().availableSizes().size(), 7);
    }

    void mainWindowOpensAtItsInitialSize()
    {
        host::MainWindow window;
        QCOMPARE(window.size(), host::MainWindow::initialSize);
    }

    // Smaller screens: the whole window, its frame included, within the
    // screen's free area, so the account card and the foot of the page show.
    void firstSizeFitsTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << u"full-hd"_s << QSize(1280, 820);
        QTest::newRow("1366x768") << u"laptop"_s << QSize(1280, 720);
        QTest::newRow("1920x1080 at 150 %") << u"full-hd-at-150"_s << QSize(1280, 672);
        QTest::newRow("1024x600") << u"netbook"_s << QSize(1024, 560);
    }

    void firstSizeFitsTheScreen()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        QScreen *on = screenNamed(screen);
        if (!on)
            QSKIP("not on the offscreen platform's virtual screens");
        host::MainWindow window(on);
        QCOMPARE(window.size(), size);
        const QRect free = on->availableGeometry();
        window.move(free.topLeft()); // where a desktop would place it
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), on);
        QCOMPARE(window.size(), size);
        QVERIFY(window.width() <= free.width());
        QVERIFY(window.height() + host::MainWindow::frameAllowance <= free.height() ||
                window.height() == host::MainWindow::minimumSize.height());
    }

    // The application's view, installed before the first show, leaves the
    // window at the size it was made with; closing that window ends the
    // program's event loop.
    void windowKeepsItsSizeAndClosingItQuits()
    {
        QVERIFY(registerFonts());
        host::setUpApplication();
        QTemporaryDir dir;
        test::MemorySecureStorage storage;
        host::MainWindow window;
        const StartResult started =
            startApp(window, &storage, {dir.path(), {defaultServerProvider.overrideWithValue(std::nullopt)}});
        QVERIFY2(started.ok(), qPrintable(started.failure));
        QCOMPARE(window.centralWidget(), static_cast<QWidget *>(started.app));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), host::MainWindow::initialSize);
        QCOMPARE(started.app->size(), host::MainWindow::initialSize);

        QTimer::singleShot(0, &window, &QWidget::close);
        // Only a guard against a loop that would otherwise never end.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        guard.start(30000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(guard.isActive());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(tst_Host)
#include "tst_host.moc"
