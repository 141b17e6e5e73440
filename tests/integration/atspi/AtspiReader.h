#pragma once

// A screen reader's view of this very program, read over the desktop's
// accessibility bus as any assistive technology reads it: the registry's
// list of programs, then each node's children, role, name, states, text and
// actions. The reading runs on a thread of its own with its own bus
// connection while the caller's thread keeps answering as the program.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace vuv::test::atspi {

struct ObjectRef
{
    QString service;
    QDBusObjectPath path;
};

inline QDBusArgument &operator<<(QDBusArgument &argument, const ObjectRef &ref)
{
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, ObjectRef &ref)
{
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}

} // namespace vuv::test::atspi

Q_DECLARE_METATYPE(vuv::test::atspi::ObjectRef)

namespace vuv::test::atspi {

// The states of the bus's state set that the checks read.
enum State : int {
    Editable = 7,
    Enabled = 8,
    Focusable = 11,
    Focused = 12,
    MultiLine = 17,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
};

struct Node
{
    QString service;
    QString path;
    int depth = 0;
    int parent = -1; // index in the walk, -1 for the program itself
    QString role;
    QString name;
    QString text; // the whole text of a text node
    quint64 states = 0;
    QStringList actions;

    bool has(State state) const { return states & (quint64(1) << state); }
    // What a reader would offer to press: an action on a node that says it
    // can take it.
    bool actsNow() const { return !actions.isEmpty() && has(Enabled) && has(Sensitive); }
    // Its name, its text, its actions' names: everything a reader can speak.
    QString words() const { return name + QLatin1Char('\n') + text; }
};

using Tree = QList<Node>;

inline const QString kA11yPrefix = QStringLiteral("org.a11y.atspi.");

class Reader
{
public:
    // Empty when the bus cannot be reached; `why` says why.
    static std::optional<QString> busAddress(QString *why)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            *why = reply.errorMessage();
            return std::nullopt;
        }
        return reply.arguments().constFirst().toString();
    }

    explicit Reader(QString address) : m_address(std::move(address))
    {
        qDBusRegisterMetaType<ObjectRef>();
        qDBusRegisterMetaType<QList<ObjectRef>>();
    }

    // Walks every program the registry lists whose name is `program`, from
    // its root down, as a reader's object navigation goes: into hidden and
    // not-showing nodes alike. Keeps this thread's event loop turning (the
    // program answers from it) until the walk is done.
    Tree read(const QString &program, QString *error = nullptr)
    {
        Tree tree;
        QString failure;
        onBus([&](QDBusConnection &bus) { walk(bus, program, tree, failure); }, failure);
        if (error)
            *error = failure;
        return tree;
    }

    // The nodes at `paths` of the program at `service`, each read alone, as
    // a reader reads the object a focus event named.
    Tree nodes(const QString &service, const QStringList &paths)
    {
        Tree tree;
        QString failure;
        onBus(
            [&](QDBusConnection &bus) {
                for (const QString &path : paths)
                    tree << readNode(bus, service, path);
            },
            failure);
        return tree;
    }

    const QString &address() const { return m_address; }

private:
    // Runs `work` on a thread of its own with its own connection to the bus,
    // this thread's event loop turning meanwhile: the program answers the
    // calls from it.
    void onBus(const std::function<void(QDBusConnection &)> &work, QString &failure)
    {
        std::atomic<bool> done{false};
        QEventLoop loop;
        std::thread walker([&] {
            {
                QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("vuv-reader"));
                if (!bus.isConnected())
                    failure = QStringLiteral("no accessibility bus at ") + m_address;
                else
                    work(bus);
            }
            QDBusConnection::disconnectFromBus(QStringLiteral("vuv-reader"));
            done = true;
            QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
        watchdog.start(120000);
        while (!done && watchdog.isActive())
            loop.exec();
        walker.join();
    }

    static QDBusMessage call(QDBusConnection &bus, const QString &service, const QString &path, const QString &iface,
                             const QString &method, const QVariantList &args = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, kA11yPrefix + iface, method);
        message.setArguments(args);
        return bus.call(message, QDBus::Block, 10000);
    }

    static QVariant property(QDBusConnection &bus, const QString &service, const QString &path, const QString &iface,
                             const QString &name)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        message.setArguments({kA11yPrefix + iface, name});
        const QDBusMessage reply = bus.call(message, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    static QList<ObjectRef> children(QDBusConnection &bus, const QString &service, const QString &path)
    {
        const QDBusMessage reply =
            call(bus, service, path, QStringLiteral("Accessible"), QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return qdbus_cast<QList<ObjectRef>>(reply.arguments().constFirst());
    }

    static Node readNode(QDBusConnection &bus, const QString &service, const QString &path)
    {
        Node node;
        node.service = service;
        node.path = path;
        const QString accessible = QStringLiteral("Accessible");
        node.name = property(bus, service, path, accessible, QStringLiteral("Name")).toString();
        // An object that answers with an error (gone, or forgotten) has no
        // role and no state.
        QDBusMessage reply = call(bus, service, path, accessible, QStringLiteral("GetRoleName"));
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            node.role = reply.arguments().constFirst().toString();
        reply = call(bus, service, path, accessible, QStringLiteral("GetState"));
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const QList<uint> words = qdbus_cast<QList<uint>>(reply.arguments().constFirst());
            for (int i = 0; i < words.size() && i < 2; ++i)
                node.states |= quint64(words.at(i)) << (32 * i);
        }
        reply = call(bus, service, path, accessible, QStringLiteral("GetInterfaces"));
        const QStringList interfaces =
            reply.arguments().isEmpty() ? QStringList() : reply.arguments().constFirst().toStringList();
        if (interfaces.contains(kA11yPrefix + QStringLiteral("Text"))) {
            const int count =
                property(bus, service, path, QStringLiteral("Text"), QStringLiteral("CharacterCount")).toInt();
            reply = call(bus, service, path, QStringLiteral("Text"), QStringLiteral("GetText"), {0, count});
            if (!reply.arguments().isEmpty())
                node.text = reply.arguments().constFirst().toString();
        }
        if (interfaces.contains(kA11yPrefix + QStringLiteral("Action"))) {
            const int count =
                property(bus, service, path, QStringLiteral("Action"), QStringLiteral("NActions")).toInt();
            for (int i = 0; i < count; ++i) {
                reply = call(bus, service, path, QStringLiteral("Action"), QStringLiteral("GetName"), {i});
                node.actions << (reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString());
            }
        }
        return node;
    }

    static void walk(QDBusConnection &bus, const QString &program, Tree &tree, QString &failure)
    {
        const QString registry = QStringLiteral("org.a11y.atspi.Registry");
        const QString root = QStringLiteral("/org/a11y/atspi/accessible/root");
        int programs = 0;
        for (const ObjectRef &app : children(bus, registry, root)) {
            if (property(bus, app.service, app.path.path(), QStringLiteral("Accessible"), QStringLiteral("Name"))
                    .toString() != program)
                continue;
            ++programs;
            QSet<QString> seen;
            std::function<void(const ObjectRef &, int, int)> visit = [&](const ObjectRef &ref, int depth, int parent) {
                const QString path = ref.path.path();
                if (seen.contains(path) || tree.size() > 20000)
                    return;
                seen.insert(path);
                Node node = readNode(bus, ref.service, path);
                node.depth = depth;
                node.parent = parent;
                const int index = int(tree.size());
                tree.append(node);
                for (const ObjectRef &child : children(bus, ref.service, path))
                    visit(child, depth + 1, index);
            };
            visit(app, 0, -1);
        }
        if (programs == 0)
            failure = QStringLiteral("the registry lists no program named ") + program;
    }

    QString m_address;
};

// What a reader hears as the focus moves: the bus's focus events, in their
// order. A reader asks the registry for them, and the program's bridge sends
// them only once some listener asked.
class FocusListener : public QObject
{
    Q_OBJECT

public:
    struct Event
    {
        QString service;
        QString path;
        bool focused = false;
    };

    explicit FocusListener(const QString &address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("vuv-listener")))
    {
        m_bus.connect(QString(), QString(), kA11yPrefix + QStringLiteral("Event.Object"),
                      QStringLiteral("StateChanged"), this, SLOT(stateChanged(QDBusMessage)));
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            kA11yPrefix + QStringLiteral("Registry"), QStringLiteral("RegisterEvent"));
        ask.setArguments({QStringLiteral("object:state-changed:focused")});
        m_bus.call(ask, QDBus::Block, 10000);
    }
    ~FocusListener() override { QDBusConnection::disconnectFromBus(QStringLiteral("vuv-listener")); }

    QList<Event> events;

private slots:
    void stateChanged(const QDBusMessage &message)
    {
        const QVariantList args = message.arguments();
        if (args.size() < 2 || args.at(0).toString() != QStringLiteral("focused"))
            return;
        events << Event{message.service(), message.path(), args.at(1).toInt() == 1};
    }

private:
    QDBusConnection m_bus;
};

// Everything a reader can hear from the program: every event of every kind
// the registry passes on (objects, windows, focus), in its order, with what
// it carries.
class EventListener : public QObject
{
    Q_OBJECT

public:
    struct Event
    {
        QString service;
        QString path;
        QString kind;   // "Object.StateChanged", "Window.Activate", …
        QString detail; // "focused", "showing", …
        int value = 0;
        QString data; // the text an event carries, when it carries one
    };

    explicit EventListener(const QString &address,
                           const QStringList &kinds = {QStringLiteral("object:"), QStringLiteral("window:"),
                                                       QStringLiteral("focus:")})
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("vuv-every-event")))
    {
        for (const QString &group : {QStringLiteral("Object"), QStringLiteral("Window"), QStringLiteral("Focus")})
            m_bus.connect(QString(), QString(), kA11yPrefix + QStringLiteral("Event.") + group, QString(), this,
                          SLOT(heard(QDBusMessage)));
        for (const QString &kind : kinds) {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                kA11yPrefix + QStringLiteral("Registry"), QStringLiteral("RegisterEvent"));
            ask.setArguments({kind});
            m_bus.call(ask, QDBus::Block, 10000);
        }
    }
    ~EventListener() override { QDBusConnection::disconnectFromBus(QStringLiteral("vuv-every-event")); }

    QList<Event> events;

    static QString say(const Event &e)
    {
        return e.kind + QStringLiteral(":") + e.detail + QStringLiteral(" ") + QString::number(e.value) +
               QStringLiteral(" ") + e.path + QStringLiteral(" \"") + e.data + QStringLiteral("\"");
    }

private slots:
    void heard(const QDBusMessage &message)
    {
        Event e;
        e.service = message.service();
        e.path = message.path();
        e.kind = message.interface().mid(kA11yPrefix.size() + 6) + QLatin1Char('.') + message.member();
        const QVariantList args = message.arguments();
        if (!args.isEmpty())
            e.detail = args.at(0).toString();
        if (args.size() > 1)
            e.value = args.at(1).toInt();
        if (args.size() > 3) {
            const QVariant data = args.at(3).value<QDBusVariant>().variant();
            if (data.typeId() == QMetaType::QString)
                e.data = data.toString();
        }
        events << e;
    }

private:
    QDBusConnection m_bus;
};

// The tree as lines, to say what was found when a check fails.
inline QString dump(const Tree &tree)
{
    QStringList lines;
    for (const Node &node : tree) {
        QString line = QString(node.depth * 2, QLatin1Char(' ')) + QLatin1Char('[') + node.role + QLatin1Char(']');
        if (!node.name.isEmpty())
            line += QStringLiteral(" \"") + node.name + QLatin1Char('"');
        if (!node.text.isEmpty())
            line += QStringLiteral(" text=\"") + node.text.left(60) + QLatin1Char('"');
        if (!node.actions.isEmpty())
            line += QStringLiteral(" actions=") + node.actions.join(QLatin1Char(','));
        QStringList flags;
        if (node.has(Showing))
            flags << QStringLiteral("showing");
        if (node.has(Enabled))
            flags << QStringLiteral("enabled");
        if (node.has(Focusable))
            flags << QStringLiteral("focusable");
        if (node.has(Focused))
            flags << QStringLiteral("focused");
        line += QStringLiteral(" {") + flags.join(QLatin1Char(' ')) + QLatin1Char('}');
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace vuv::test::atspi
