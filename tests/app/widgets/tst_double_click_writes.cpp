// A person's double click on a control that writes, for each kind of control
// the pages write with: the first click's call is refused at once by the
// server and the control, ready again, still stands under the pointer when the
// second click comes. The server must hear of the write once; a click after
// the double-click interval is a deliberate retry and is sent.

#include "DoubleClick.h"
#include "FakeClock.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/employee/widgets/TintButton.h"
#include "features/employee/widgets/VuvSwitch.h"
#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/widgets/HrCircleButton.h"
#include "features/staff/widgets/HrTextButton.h"
#include "platform/async/RunDetached.h"
#include "theme/Fonts.h"
#include "ui/PopupMenu.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"

#include <QApplication>
#include <QJsonObject>
#include <QPointer>
#include <QStyleHints>
#include <QTest>

#include <memory>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QString kWrite = u"/api/things/7/close"_s;

enum class Kind {
    vuvButton,
    tintButton,
    hrTextButton,
    hrCircleButton,
    dangerOutline,
    iconButton,
    switchToggle,
    menuEntry
};

// A window holding one writing control of `kind` at its middle, and the
// server the control writes to, which refuses at once.
struct Fixture
{
    FakeClock clock;
    ScopedClock use{clock};
    TestServer server;
    HttpClient http;
    std::shared_ptr<const ApiClient> api = std::make_shared<const ApiClient>(server.url(), u"tok"_s, &http);
    QWidget window;
    QPointer<QWidget> control;
    int sent = 0;     // writes started by the controls
    int answered = 0; // of them, refused
    std::function<void(bool)> busy = [](bool) {};

    explicit Fixture(Kind kind)
    {
        server.on("POST", kWrite.toLatin1(), Reply::json(409, QJsonObject{{u"error"_s, u"Already closed."_s}}));
        window.resize(400, 300);
        const auto write = [this] { send(); };
        switch (kind) {
        case Kind::vuvButton: {
            auto *b = new VuvButton(u"Close"_s, VuvButtonVariant::primary, VuvButtonSize::medium, &window);
            b->setOnPressed(write);
            busy = [b](bool on) { b->setLoading(on); };
            control = b;
            break;
        }
        case Kind::tintButton: {
            auto *b = new employee::TintButton(u"Submit report"_s, {.fill = QColor(0x5B4BDB), .foreground = Qt::white},
                                               &window);
            b->setOnPressed(write);
            busy = [b](bool on) { b->setLoading(on); };
            control = b;
            break;
        }
        case Kind::hrTextButton: {
            auto *b = new staff::HrTextButton(
                u"Approve"_s, {.text = [] { return QColor(Qt::white); }, .fill = [] { return QColor(0x5B4BDB); }},
                &window);
            b->setOnPressed(write);
            busy = [b](bool on) { b->setBusy(on); };
            control = b;
            break;
        }
        case Kind::hrCircleButton: {
            auto *b = new staff::HrCircleButton(0xE5CA, u"Mark reviewed"_s, &window);
            b->setOnPressed(write);
            control = b;
            break;
        }
        case Kind::dangerOutline: {
            auto *b = new staff::DangerOutlineButton(u"Delete employee"_s, 0xE872, &window);
            b->setOnPressed(write);
            control = b;
            break;
        }
        case Kind::iconButton: {
            auto *b = new VuvIconButton(0xE872, u"Delete"_s, VuvIconButtonStyle::tonal, 40, 20, &window);
            b->setOnPressed(write);
            control = b;
            break;
        }
        case Kind::switchToggle: {
            // A refused change puts the switch back.
            auto *s = new employee::VuvSwitch(false, {}, u"Evening reminder"_s, &window);
            QPointer<employee::VuvSwitch> self(s);
            s->setOnChanged([this, self](bool on) {
                self->setValue(on);
                send([self, on] {
                    if (self)
                        self->setValue(!on);
                });
            });
            control = s;
            break;
        }
        case Kind::menuEntry: {
            // The menu's first entry writes; the menu opens from a ⋮ and
            // stands over the window's middle.
            auto *anchor = new VuvIconButton(0xE5D4, u"More"_s, VuvIconButtonStyle::standard, 40, 20, &window);
            anchor->setOnPressed([this, anchor] {
                auto *menu = new PopupMenu({{.label = u"Close the thing"_s}, {.label = u"Keep it"_s}}, anchor);
                menu->setOnChosen([this](int index) {
                    if (index == 0)
                        send();
                });
                menu->popup(anchor);
                control = menu;
            });
            anchor->move(180, 40);
            anchor->resize(anchor->sizeHint());
            break;
        }
        }
        if (control) {
            control->resize(control->sizeHint().expandedTo(QSize(40, 40)));
            control->move((window.width() - control->width()) / 2, (window.height() - control->height()) / 2);
        }
    }

    // Sends the write; when it is refused, the control is ready again and
    // `refused` runs.
    void send(std::function<void()> refused = {})
    {
        ++sent;
        busy(true);
        auto call = [](Fixture *f, std::function<void()> then) -> QCoro::Task<void> {
            QPointer<QWidget> alive(&f->window);
            auto writing = f->api->send("POST", kWrite, QJsonObject{});
            try {
                co_await std::move(writing);
            } catch (...) {
            }
            if (!alive)
                co_return;
            if (then)
                then();
            f->busy(false);
            ++f->answered;
        };
        runDetached(&window, call(this, std::move(refused)));
    }

    int writes() const { return server.requestCount("POST", kWrite); }
};

} // namespace

Q_DECLARE_METATYPE(Kind)

class tst_DoubleClickWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void doubleClickWritesOnce_data();
    void doubleClickWritesOnce();
};

void tst_DoubleClickWrites::doubleClickWritesOnce_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("apart"); // the second click after the double-click interval
    QTest::addColumn<int>("writes");
    const std::pair<const char *, Kind> kinds[] = {
        {"button", Kind::vuvButton},
        {"employee's large button", Kind::tintButton},
        {"staff dialog's button", Kind::hrTextButton},
        {"staff round button", Kind::hrCircleButton},
        {"staff outlined danger button", Kind::dangerOutline},
        {"icon button", Kind::iconButton},
        {"switch", Kind::switchToggle},
        {"menu entry", Kind::menuEntry},
    };
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s, double click", name) << kind << false << 1;
        // The menu closes with the first choice: a later click finds no entry there.
        if (kind != Kind::menuEntry)
            QTest::addRow("%s, a retry after the interval", name) << kind << true << 2;
    }
}

void tst_DoubleClickWrites::doubleClickWritesOnce()
{
    QFETCH(Kind, kind);
    QFETCH(bool, apart);
    QFETCH(int, writes);
    Fixture f(kind);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    if (kind == Kind::menuEntry) {
        auto *anchor = f.window.findChild<VuvIconButton *>();
        QVERIFY(anchor);
        anchor->click();
        auto *menu = qobject_cast<PopupMenu *>(f.control.data());
        QVERIFY(menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));
    }
    QVERIFY(f.control);
    QWidget *target = f.control;
    const QPoint at =
        kind == Kind::menuEntry ? qobject_cast<PopupMenu *>(target)->entryRect(0).center() : target->rect().center();
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int gap = apart ? interval + 50 : interval / 3;
    doubleClickOn(target, at, gap, f.clock, [&] {
        // The refusal comes before the second click: the control is ready again.
        QTRY_COMPARE(f.answered, 1);
        if (kind != Kind::menuEntry)
            QVERIFY(f.control && f.control->isEnabled());
    });
    // What the second click started (if anything) started at once; the
    // server then holds as many requests, each answered.
    QCOMPARE(f.sent, writes);
    QTRY_COMPARE(f.writes(), writes);
    QTRY_COMPARE(f.answered, writes);
}

QTEST_MAIN(tst_DoubleClickWrites)
#include "tst_double_click_writes.moc"
