#include "Host.h"
#include "MainWindow.h"

#include "platform/services/PlatformService.h"

#include <QTest>

using namespace vuv;

namespace {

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

    void mainWindowOpensAtItsInitialSize()
    {
        host::MainWindow window;
        QCOMPARE(window.size(), host::MainWindow::initialSize);
    }
};

QTEST_MAIN(tst_Host)
#include "tst_host.moc"
