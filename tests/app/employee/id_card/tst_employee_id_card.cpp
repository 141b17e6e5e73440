/*
 * Checks the employee ID card from its painted faces up to the screen that loads, flips, saves and
 * shares it. profile() supplies one filled-in employee, either handed straight to the painting
 * functions and the card or turned by profileAnswer() into the reply of a test server. Screen
 * tests set the server's reply first, then start the harness, show the screen and wait for its
 * state, because loading is asynchronous. The QR code is read back from rendered pixels by an
 * external decoder, and the flip is measured with a hand-advanced animation clock.
 */
#include "../payslips/PayslipsFixture.h"
#include "PaintedTextCheck.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "Png.h"

#include "features/employee/id_card/IdCard.h"
#include "features/employee/id_card/IdCardFaces.h"
#include "features/employee/id_card/IdCardScreen.h"
#include "features/employee/widgets/PushedBar.h"
#include "platform/async/RunDetached.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/DelayedReveal.h"
#include "ui/PaintedText.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cmath>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Fills every field that the card's rows and return line use, so a test can clear single fields
// and see what disappears. The code and the end date are parameters because they make up the QR
// payload and the file name.
MyProfile profile(const QString &code = u"E001"_s, const QString &validUntil = u"2026-03-31"_s)
{
    MyProfile p;
    p.employee.id = u"e1"_s;
    p.employee.code = code;
    p.employee.name = u"Asha Rao"_s;
    p.employee.designation = u"Site engineer"_s;
    p.employee.department = u"Operations"_s;
    p.employee.joiningDate = u"2023-06-12"_s;
    p.employee.bloodGroup = u"B+"_s;
    p.employee.emergencyContact = u"98450 12345"_s;
    p.company.name = u"Vozivida Works"_s;
    p.company.branch = u"Baner"_s;
    p.company.city = u"Pune"_s;
    p.validUntil = validUntil;
    p.el.fy = 2025;
    return p;
}

// Builds the reply body for /api/me/profile from the same profile the test compares with. The end
// date and the el block sit beside the employee, not inside it.
QJsonObject profileAnswer(const MyProfile &p)
{
    QJsonObject company{{"name", p.company.name}, {"branch", p.company.branch}, {"city", p.company.city}};
    return QJsonObject{
        {"employee", p.employee.toJson()}, {"company", company}, {"validUntil", p.validUntil}, {"el", p.el.toJson()}};
}

// Writes the picture to a temporary PNG and has zbarimg read it, so the check covers what a real
// reader sees. If the program is missing or finds no code, the result is an empty string and the
// caller's comparison fails. The temporary folder goes away on return.
QString decodeQr(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qr.png"_s);
    // A white margin around the card lets the decoder find the code's edge.
    QImage framed(image.size() + QSize(40, 40), QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter p(&framed);
    p.drawImage(20, 20, image);
    // Painting must be finished before the image is written out.
    p.end();
    framed.save(path);
    QProcess zbar;
    // With --raw the tool prints the payload without the name of the code type, and -q keeps its
    // statistics out. The line break it adds is trimmed below.
    zbar.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, path});
    zbar.waitForFinished(20000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// Paints one side straight into an image, with no widget, screen or flip involved, so a failure
// here lies in the painting or in the code itself.
QImage face(const MyProfile &p, bool back)
{
    QImage image(kIdCardSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (back)
        paintIdCardBack(painter, p, idCardQr(p));
    else
        paintIdCardFront(painter, p);
    painter.end();
    return image;
}

// The card's parts that assistive technologies find now, as "role:name".
QStringList shownParts(QWidget *card)
{
    QStringList parts;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(card);
    // A card without an accessible interface gives an empty list instead of a crash. Invisible
    // parts are left out, so the list changes with the side that is showing.
    for (int i = 0; face && i < face->childCount(); ++i) {
        QAccessibleInterface *part = face->child(i);
        // The role is written in hexadecimal, so an expected entry must be built the same way, as
        // reducedMotionJumps() does.
        if (part && !part->state().invisible)
            parts << QString::number(part->role(), 16) + u':' + part->text(QAccessible::Name);
    }
    return parts;
}

} // namespace

class tst_IdCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    // Runs after each test and each data row. The theme is a single shared object, so a dark row
    // would otherwise colour the tests after it.
    void cleanup() { Theme::instance().setAppearance(Appearance::light); }
    void backRows_data();
    void backRows();
    void frontWholeAtALargerText_data();
    void frontWholeAtALargerText();
    void qrRoundTrip_data();
    void qrRoundTrip();
    void screenStates_data();
    void screenStates();
    void exportAtDoubleDensity();
    void secondSaveWhileBusy();
    void unsafeCodeGivesSafeName();
    void backLeadsToTheAccount_data();
    void backLeadsToTheAccount();
    void flipReversesMidway();
    void reducedMotionJumps();
    void renders_data();
    void renders();
};

void tst_IdCard::frontWholeAtALargerText_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("designation");
    // Three scales with a short and a long pair of texts make six rows. The scale is part of the
    // row's name, and that name later becomes part of a picture's file name.
    for (const qreal scale : {1.0, 1.25, 1.5}) {
        const QByteArray at = QByteArray::number(scale, 'f', 2);
        QTest::newRow("short, " + at) << scale << u"Asha Rao"_s << u"Site engineer"_s;
        QTest::newRow("long, " + at) << scale << u"Venkatesh Ramakrishnan"_s << u"Senior field service engineer"_s;
    }
}

// The card keeps its size at a larger desktop text: its name and
// designation read whole, clear of each other and of the footer, set a
// little smaller where they must be.
void tst_IdCard::frontWholeAtALargerText()
{
    QFETCH(qreal, scale);
    QFETCH(QString, name);
    QFETCH(QString, designation);
    // The text scale is global, and a failed check returns early, so the reset hangs on leaving
    // the function rather than on reaching its end.
    const auto normalText = qScopeGuard([] { setTextScale(1.0); });
    setTextScale(scale);
    MyProfile p = profile();
    p.employee.name = name;
    p.employee.designation = designation;
    QList<PaintedText> paintedTexts;
    IdCard card(p);
    card.resize(card.sizeHint());
    QImage front;
    {
        // The log lives for just this block, so it holds the texts of this one grab and nothing
        // painted later.
        test::PaintedTextLog log;
        front = card.grab().toImage();
        paintedTexts = log.texts();
    }
    // The row name "long, 1.25" becomes id-card-front-long-1.25.png.
    front.save(pngDir() + u"/id-card-front-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u", "_s, u"-"_s) +
               u".png"_s);
    QString shown;
    for (const PaintedText &t : std::as_const(paintedTexts)) {
        if (t.widget != &card)
            continue;
        // U+2026 is the ellipsis that marks shortened text, so its presence means that a name or
        // designation was cut rather than set smaller.
        QVERIFY2(!t.shown.contains(QChar(0x2026)), qPrintable(t.shown));
        shown += t.shown + u' ';
    }
    // The painted lines are joined with spaces before the search, so "Venkatesh" and
    // "Ramakrishnan" on two lines still read as the whole name.
    const QString words = shown.simplified();
    QVERIFY2(words.contains(name) && words.contains(designation), qPrintable(words));
    // The name's and the designation's lines against every other text.
    const auto setHere = [&](const PaintedText &t) {
        const QString text = t.shown.simplified();
        return !text.isEmpty() && (name.contains(text) || designation.contains(text) || text == name.simplified());
    };
    // Each pair of texts is looked at once and counts if at least one belongs to the name or
    // designation. Boxes lose half a pixel at top and bottom first, so lines that merely touch do
    // not count as overlapping: one ending at 40.4 and one starting at 40 become 39.9 and 40.5.
    for (int i = 0; i < paintedTexts.size(); ++i)
        for (int j = i + 1; j < paintedTexts.size(); ++j)
            if (paintedTexts[i].widget == &card && paintedTexts[j].widget == &card &&
                (setHere(paintedTexts[i]) || setHere(paintedTexts[j])))
                QVERIFY2(!paintedTexts[i]
                              .inked.adjusted(0, 0.5, 0, -0.5)
                              .intersects(paintedTexts[j].inked.adjusted(0, 0.5, 0, -0.5)),
                         qPrintable(paintedTexts[i].shown + u" over "_s + paintedTexts[j].shown));
}

void tst_IdCard::backRows_data()
{
    QTest::addColumn<MyProfile>("given");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("returnText");

    const MyProfile full = profile();
    QTest::newRow("everything") << full
                                << QStringList{"Joined|12 Jun 2023", "Blood group|B+", "Emergency|98450 12345",
                                               "Valid until|31 Mar 2026"}
                                << "If found, please return to Vozivida Works, Baner, Pune";
    // Rows without a value vanish completely instead of showing an empty label, and the return
    // line drops the missing place names together with their commas.
    MyProfile bare = full;
    bare.employee.joiningDate.reset();
    bare.employee.bloodGroup.clear();
    bare.employee.emergencyContact.clear();
    bare.company.branch.clear();
    bare.company.city.clear();
    QTest::newRow("no joining day, no place")
        << bare << QStringList{"Valid until|31 Mar 2026"} << "If found, please return to Vozivida Works";
    // An end date that cannot be read as a date is shown word for word, while one like 2026-03-31
    // is set as 31 Mar 2026. With just the branch missing, the city follows the company name
    // directly.
    MyProfile odd = full;
    odd.validUntil = u"end of FY"_s;
    odd.employee.bloodGroup.clear();
    odd.company.branch.clear();
    QTest::newRow("valid-until that does not read")
        << odd << QStringList{"Joined|12 Jun 2023", "Emergency|98450 12345", "Valid until|end of FY"}
        << "If found, please return to Vozivida Works, Pune";
}

void tst_IdCard::backRows()
{
    QFETCH(MyProfile, given);
    QFETCH(QStringList, rows);
    QFETCH(QString, returnText);
    QStringList shown;
    // Joins label and value with a bar, so that order, wording and number of rows are settled in
    // one comparison.
    for (const IdCardRow &row : idCardRows(given))
        shown << row.label + u'|' + row.value;
    QCOMPARE(shown, rows);
    QCOMPARE(idCardReturnText(given), returnText);
}

void tst_IdCard::qrRoundTrip_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("validUntil");
    QTest::addColumn<bool>("dark");
    QTest::newRow("normal") << "E001"
                            << "2026-03-31" << false;
    // The end date goes into the code exactly as given, with slashes, spaces and brackets. The
    // dark theme is set as well, and the code still has to be readable there.
    QTest::newRow("unreadable valid-until, dark") << "E001"
                                                  << "31/03/2026 (FY end)" << true;
}

void tst_IdCard::qrRoundTrip()
{
    QFETCH(QString, code);
    QFETCH(QString, validUntil);
    QFETCH(bool, dark);
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
    const MyProfile p = profile(code, validUntil);
    // The first comparison settles the payload text, the second what a reader gets from the
    // painted back. If just the second fails, the drawing is at fault and not the text.
    QCOMPARE(idCardPayload(p.employee, validUntil), u"VUV-ID:"_s + code + u':' + validUntil);
    QCOMPARE(decodeQr(face(p, true)), u"VUV-ID:"_s + code + u':' + validUntil);
}

void tst_IdCard::screenStates_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("title");
    QTest::newRow("offline") << true << "You're offline";
    QTest::newRow("refused") << false << "Couldn't load your ID card";
}

void tst_IdCard::screenStates()
{
    QFETCH(bool, network);
    QFETCH(QString, title);
    PayslipsHarness t;
    // A dropped connection and an answer with status 500 must lead to different titles, though
    // both put the screen in the same error state.
    t.h.server.on("GET", "/api/me/profile",
                  network ? Reply::dropConnection() : Reply::json(500, QJsonObject{{"error", "Boom"}}));
    auto &c = t.start();
    auto *screen = t.show(new IdCardScreen(&c));
    QTRY_COMPARE(screen->shows(), IdCardScreen::Shows::error);
    auto *card = screen->bodyWidget()->findChild<StateCard *>();
    QVERIFY(card);
    QVERIFY(card->findChild<QWidget *>() != nullptr);
    bool titled = false;
    for (auto *label : card->findChildren<VuvLabel *>())
        titled = titled || label->text() == title;
    QVERIFY2(titled, qPrintable(title));
    // Without a loaded profile there is no card to export, so the save button must not exist yet.
    QVERIFY(!screen->saveButton());

    // The retry asks again and the card appears.
    t.h.server.on("GET", "/api/me/profile", Reply::json(200, profileAnswer(profile())));
    card->retryButton()->click();
    QTRY_COMPARE(screen->shows(), IdCardScreen::Shows::card);
    QVERIFY(screen->saveButton());
}

void tst_IdCard::exportAtDoubleDensity()
{
    PayslipsHarness t;
    t.h.server.on("GET", "/api/me/profile", Reply::json(200, profileAnswer(profile())));
    QTemporaryDir dir;
    // The answers are queued and used up in order: the first save gets front.png and the second
    // back.png.
    t.dialogs.choose(dir.filePath(u"front.png"_s));
    t.dialogs.choose(dir.filePath(u"back.png"_s));
    auto &c = t.start();
    auto *screen = t.show(new IdCardScreen(&c));
    QTRY_COMPARE(screen->shows(), IdCardScreen::Shows::card);
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    // main() sets this ratio. At 1 the size check below could not tell whether the export follows
    // the screen's density.
    QCOMPARE(t.window.devicePixelRatio(), 2.0);

    screen->saveButton()->click();
    QTRY_COMPARE(t.snack(), u"Saved front.png"_s);
    screen->card()->click(); // reduced motion: the back at once
    QVERIFY(screen->card()->backVisible());
    screen->saveButton()->click();
    QTRY_COMPARE(t.snack(), u"Saved back.png"_s);

    QCOMPARE(t.dialogs.calls.size(), 2);
    // The suggested name carries the employee code, and the back adds a suffix so that saving both
    // sides does not propose the same file twice.
    QCOMPARE(t.dialogs.calls[0].suggestedName, u"ID-E001.png"_s);
    QCOMPARE(t.dialogs.calls[1].suggestedName, u"ID-E001-back.png"_s);
    QCOMPARE(t.dialogs.calls[0].groups.first().label, u"Image"_s);
    for (const QString &name : {u"front.png"_s, u"back.png"_s}) {
        const QImage saved(dir.filePath(name));
        // Both files have this fixed pixel size although the window is drawn at a ratio of 2.
        QCOMPARE(saved.size(), QSize(256, 408));
    }
    // The saved back carries the code a verifier reads.
    QCOMPARE(decodeQr(QImage(dir.filePath(u"back.png"_s))), u"VUV-ID:E001:2026-03-31"_s);
}

void tst_IdCard::secondSaveWhileBusy()
{
    PayslipsHarness t;
    // This dialog stays open until release() is called, which keeps the first export unfinished
    // while the second is tried.
    HeldFileDialogs held;
    t.h.server.on("GET", "/api/me/profile", Reply::json(200, profileAnswer(profile())));
    auto &c = t.start(&held);
    auto *screen = t.show(new IdCardScreen(&c));
    QTRY_COMPARE(screen->shows(), IdCardScreen::Shows::card);
    screen->saveButton()->click();
    QTRY_COMPARE(held.suggested.size(), 1);
    QVERIFY(screen->isExporting());
    QVERIFY(screen->saveButton()->isLoading());
    QVERIFY(!screen->shareButton()->isEnabled());
    // Starts a second export directly, past the button that is already shown as loading. The
    // screen itself has to refuse it, so the number of dialogs asked for stays at one.
    runDetached(screen, screen->exportImage(false));
    QCoreApplication::processEvents();
    QCOMPARE(held.suggested.size(), 1);
    // An empty answer stands for a cancelled dialog, and this too must end the busy state and
    // enable sharing again.
    held.release(std::nullopt);
    QTRY_VERIFY(!screen->isExporting());
    QVERIFY(screen->shareButton()->isEnabled());
}

void tst_IdCard::unsafeCodeGivesSafeName()
{
    PayslipsHarness t;
    t.h.server.on("GET", "/api/me/profile", Reply::json(200, profileAnswer(profile(u"E/1"_s))));
    auto &c = t.start();
    auto *screen = t.show(new IdCardScreen(&c));
    QTRY_COMPARE(screen->shows(), IdCardScreen::Shows::card);
    // The slash would read as a folder separator in a file name, so it becomes an underscore: E/1
    // gives ID-E_1.png.
    QCOMPARE(screen->imageFileName(), u"ID-E_1.png"_s);
    screen->shareButton()->click();
    QTRY_COMPARE(t.share.shared.size(), 1);
    QCOMPARE(t.share.shared.first().first, u"ID-E_1.png"_s);
    // Sharing hands over the image bytes themselves, recognised here by the start of the PNG
    // signature.
    QVERIFY(t.share.shared.first().second.startsWith("\x89PNG"));
    // The card itself keeps the code as the server gave it.
    QCOMPARE(idCardPayload(profile(u"E/1"_s).employee, u"2026-03-31"_s), u"VUV-ID:E/1:2026-03-31"_s);
}

void tst_IdCard::backLeadsToTheAccount_data()
{
    QTest::addColumn<QString>("beneath");
    QTest::addColumn<QString>("after");
    // With nothing beneath, going back has no page to return to and leads to the account page
    // instead. With a page beneath, it returns there.
    QTest::newRow("opened by a link") << QString() << u"/me"_s;
    QTest::newRow("pushed over the reports") << u"/reports"_s << u"/reports"_s;
}

void tst_IdCard::backLeadsToTheAccount()
{
    QFETCH(QString, beneath);
    QFETCH(QString, after);
    PayslipsHarness t;
    t.h.server.on("GET", "/api/me/profile", Reply::json(200, profileAnswer(profile())));
    auto &c = t.start();
    c.attachTo(&t.window);
    Router *router = c.read(routerProvider);
    router->setReducedMotion(true);
    t.show(router->view(), {1280, 820});
    // go() opens the card as the sole page, as a link would, while push() puts it on top of the
    // page already open.
    if (beneath.isEmpty()) {
        router->go(u"/id-card"_s);
    } else {
        router->go(beneath);
        router->push(u"/id-card"_s);
    }
    IdCardScreen *screen = nullptr;
    // The page arrives asynchronously, so the cast is repeated until it succeeds, and the pointer
    // is kept for the click below. The inner parentheses mark the assignment as intended.
    QTRY_VERIFY((screen = qobject_cast<IdCardScreen *>(router->currentPage())));
    screen->bar()->backButton()->click();
    QTRY_COMPARE(router->location(), after);
}

void tst_IdCard::flipReversesMidway()
{
    // The order of these lines matters: the setting must be in force before the card is made, and
    // the scope object is destroyed before the accessibility object it refers to.
    SettableAccessibility a11y;
    ScopedAccessibility useA11y(a11y);
    a11y.setReducedMotionSetting(false);
    ManualAnimationDriver driver;
    IdCard card(profile());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));

    card.click();
    QVERIFY(card.showsBack());
    driver.advance(0); // picks up the turn just started
    driver.advance(300);
    // Half the progress after 300 ms means that a full turn takes 600 ms. Progress is linear in
    // time, and the easing curve is applied just to the angle.
    QCOMPARE(card.flipProgress(), 0.5);
    const qreal reached = card.angle();
    QCOMPARE(reached, standardEasing().valueForProgress(0.5) * M_PI);
    QVERIFY(card.backVisible()); // the standard curve is past its middle by half time

    // A click mid-turn goes back from the angle reached, in the time it took.
    card.click();
    QVERIFY(!card.showsBack());
    driver.advance(0);
    driver.advance(16);
    // 16 ms of the 600 ms take off about 0.027, which leaves roughly 0.473. A turn that restarted
    // from either end would fall outside this range.
    QVERIFY(card.flipProgress() < 0.5 && card.flipProgress() > 0.4);
    QVERIFY(card.angle() < reached);
    // 16 + 300 ms is slightly more than the 300 ms the way out took, so the card must lie on its
    // front again.
    driver.advance(300);
    QCOMPARE(card.flipProgress(), 0.0);
    QVERIFY(!card.backVisible());
    QCOMPARE(card.accessibleName(), idCardFrontLabel(profile()));
}

void tst_IdCard::reducedMotionJumps()
{
    SettableAccessibility a11y;
    ScopedAccessibility useA11y(a11y);
    a11y.setReducedMotionSetting(true);
    ManualAnimationDriver driver;
    IdCard card(profile());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    card.click();
    // No frame is advanced after the click, so the card has to reach its end state within the
    // click itself.
    QCOMPARE(card.flipProgress(), 1.0);
    QVERIFY(card.backVisible());
    QCOMPARE(card.accessibleName(), idCardBackLabel());
    const QString qr = QString::number(QAccessible::Graphic, 16) + u":Verification QR code"_s;
    QCOMPARE(shownParts(&card), QStringList{qr});
    // Announced where the code is drawn: its box holds the code's ink.
    const QImage back = card.image();
    const QRect box = card.qrMark()->geometry();
    // The mark's box is used directly as pixel coordinates of the card's image. 4 px in lies the
    // white margin of the code, and 14 px in its dark ink.
    QCOMPARE(back.pixelColor(box.topLeft() + QPoint(4, 4)), QColor(Qt::white));
    QCOMPARE(back.pixelColor(box.topLeft() + QPoint(14, 14)), QColor(0x1B1A23));
    // Enter flips back, at once.
    QTest::keyClick(&card, Qt::Key_Return);
    QCOMPARE(card.flipProgress(), 0.0);
    // The front offers no separate parts, so the code must disappear from the accessible tree as
    // soon as the back is turned away.
    QCOMPARE(shownParts(&card), QStringList{});
}

void tst_IdCard::renders_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The card's states as a person sees them, and the card as the saved image
// carries it: the saved front and back are files the employee hands on, kept
// as references (the screen around them is tst_employee_pictures').
void tst_IdCard::renders()
{
    QFETCH(bool, dark);
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
    {
        // Each of the three blocks builds its own harness, so the card, the loading state and the
        // error state do not share a server, a clock or a window.
        PayslipsHarness t;
        // Motion is switched on before the screen exists, because this block also looks at the
        // card in the middle of its turn.
        t.a11y.setReducedMotionSetting(false);
        ManualAnimationDriver driver;
        t.h.server.on("GET", "/api/me/profile", Reply::json(200, profileAnswer(profile())));
        auto &c = t.start();
        auto *screen = t.show(new IdCardScreen(&c), {420, 760});
        QTRY_COMPARE(screen->shows(), IdCardScreen::Shows::card);
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        driver.advance(3000);
        VUV_EXPECT_PAGE_FACTS(t.window);
        if (!dark)
            VUV_EXPECT_PICTURE(u"saved-front"_s, screen->card()->image());
        screen->card()->click();
        driver.advance(0);
        // 200 of 600 ms: a third of the turn's time, with the card visibly on its way. The 3000 ms
        // after that take it well past the end.
        driver.advance(200);
        VUV_EXPECT_PAGE_FACTS(t.window);
        driver.advance(3000);
        QVERIFY(screen->card()->backVisible());
        VUV_EXPECT_PAGE_FACTS(t.window);
        if (!dark)
            VUV_EXPECT_PICTURE(u"saved-back"_s, screen->card()->image());
    }
    {
        PayslipsHarness t;
        Reply slow = Reply::json(200, profileAnswer(profile()));
        slow.delayMs = 5000;
        t.h.server.on("GET", "/api/me/profile", slow);
        auto &c = t.start();
        auto *screen = t.show(new IdCardScreen(&c), {420, 620});
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        // The harness clock moves 300 ms while the answer takes 5000 ms, so the delayed loading
        // view has appeared and the profile is still awaited.
        t.h.clock.advance(300);
        QVERIFY(screen->bodyWidget()->findChild<DelayedReveal *>()->isShown());
        finishMotion();
        VUV_EXPECT_PAGE_FACTS(t.window);
    }
    {
        PayslipsHarness t;
        t.h.server.on("GET", "/api/me/profile", Reply::dropConnection());
        auto &c = t.start();
        auto *screen = t.show(new IdCardScreen(&c), {420, 420});
        QTRY_COMPARE(screen->shows(), IdCardScreen::Shows::error);
        finishMotion();
        VUV_EXPECT_PAGE_FACTS(t.window);
    }
}

// The test has its own main() because the scale factor must be in the environment before
// QApplication is built, which is when Qt reads it.
int main(int argc, char **argv)
{
    // The export must not follow the screen's density.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_IdCard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_employee_id_card.moc"
