/*
 * Checks the password scoring and the text field widgets by building each widget on the stack,
 * driving it through its setters or simulated keys and clicks, and reading back its state, colours
 * or painted pixels. The strength table feeds both the score function and the staff password rule,
 * and the meter table then checks how a score becomes bars, a verdict and a counter. Appearance
 * and text scale are global to the process, so the appearance is fixed once at the start and the
 * one test that changes the scale puts it back.
 */
#include "rules/PasswordRules.h"
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Keycap.h"
#include "ui/PasswordField.h"
#include "ui/PasswordStrength.h"
#include "ui/StrengthMeter.h"
#include "ui/VuvField.h"
#include "ui/VuvIconButton.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots in declared order. A slot ending in _data fills a table, and the
// slot of the same name then runs once for each row.
class tst_UiFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void strength_data();
    void strength();
    void meter_data();
    void meter();
    void fieldLooks_data();
    void fieldLooks();
    void fieldReports();
    void fieldFollowsTheTextSize_data();
    void fieldFollowsTheTextSize();
    void obscuredTextStaysInside();
    void passwordToggle();
    void keycap();
};

void tst_UiFields::initTestCase()
{
    // Fonts and appearance are set before the first widget exists, because sizes are measured with
    // these fonts and colours are compared with the light theme.
    registerFonts();
    theme().setAppearance(Appearance::light);
}

// One table for the meter's score and the staff password rule: the top score
// and an acceptable staff password must always go together.
void tst_UiFields::strength_data()
{
    // The rows fit one point each for twelve code units, for upper and lower case together, for an
    // ASCII digit and for a symbol. "Abcdefghijk1" has the first three and scores 3.
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("score");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("twelve lower case") << u"abcdefghijkl"_s << 1;
    QTest::newRow("one made upper case") << u"Abcdefghijkl"_s << 2;
    QTest::newRow("and a digit") << u"Abcdefghijk1"_s << 3;
    QTest::newRow("and a punctuation mark") << u"Abcdefghij!1"_s << 4;
    // Length, digit and mark give 3; capitals without a lower case letter earn nothing for case.
    QTest::newRow("upper, digit, mark, no lower") << u"ABCDEFGHIJ1!"_s << 3;
    QTest::newRow("eleven, everything else") << u"Abcdefghi!1"_s << 3;
    QTest::newRow("a space counts as a symbol") << u"Abcd efghij1"_s << 4;
    QTest::newRow("accented letter is a symbol") << u"Abcdéfghijk1"_s << 4;
    // Length, mixed case and one symbol make 3. Counting the last character as both digit and
    // symbol would give 4.
    QTest::newRow("non-ASCII digits are symbols") << u"Abcdefghijk١"_s << 3;
    // Nine letters, one digit and the emoji's two UTF-16 units make 12. Counted as one character
    // the emoji would leave 11, and the length point would be lost.
    QTest::newRow("emoji: two code units") << u"Abcdefghi1😀"_s << 4;
    QTest::newRow("only symbols") << u"!!!!!!!!!!!!"_s << 2;
}

void tst_UiFields::strength()
{
    QFETCH(QString, password);
    QFETCH(int, score);
    QCOMPARE(passwordStrength(password), score);
    // Comparing two booleans fails in both directions: a top score the staff rule rejects, and an
    // accepted password with a lower score.
    QCOMPARE(score == kTopPasswordStrength, PasswordRules::staffErrors(password).isEmpty());
}

void tst_UiFields::meter_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<int>("strongBars");
    QTest::addColumn<QString>("counter");
    // Nothing typed yet gives an empty verdict, not "Too short".
    QTest::newRow("empty") << QString() << 12 << QString() << 0 << u"0 characters · minimum 12"_s;
    QTest::newRow("weak, one point") << u"abcdefghijkl"_s << 12 << u"Weak"_s << 1 << u"12 characters · minimum 12"_s;
    QTest::newRow("fair") << u"Abcdefghijkl"_s << 12 << u"Fair"_s << 2 << u"12 characters · minimum 12"_s;
    QTest::newRow("strong") << u"Abcdefghijk1"_s << 12 << u"Strong"_s << 3 << u"12 characters · minimum 12"_s;
    QTest::newRow("very strong") << u"Abcdefghij!1"_s << 12 << u"Very strong"_s << 4 << u"12 characters · minimum 12"_s;
    // Reaching a minimum of 8 earns no length point: mixed case and a digit make the 2.
    QTest::newRow("at the minimum of 8") << u"Abcdefg1"_s << 8 << u"Fair"_s << 2 << u"8 characters · minimum 8"_s;
    // Under the minimum the screen takes nothing: no level, and never green.
    QTest::newRow("too short, no point") << u"abc"_s << 12 << u"Too short"_s << 0 << u"3 characters · minimum 12"_s;
    // Mixed case, digit and symbol would be 3 points, but below the minimum the score is held to
    // 1.
    QTest::newRow("too short, every kind") << u"Ab1!"_s << 8 << u"Too short"_s << 1 << u"4 characters · minimum 8"_s;
    QTest::newRow("one under") << u"Abcdef1"_s << 8 << u"Too short"_s << 1 << u"7 characters · minimum 8"_s;
    // The counter uses the singular for exactly one character.
    QTest::newRow("one character") << u"A"_s << 8 << u"Too short"_s << 0 << u"1 character · minimum 8"_s;
}

void tst_UiFields::meter()
{
    QFETCH(QString, password);
    QFETCH(int, minimum);
    QFETCH(QString, verdict);
    QFETCH(int, strongBars);
    QFETCH(QString, counter);
    StrengthMeter meter(minimum);
    meter.setPassword(password);
    // The score doubles as the number of coloured bars, so one column serves both this check and
    // the pixel check below.
    QCOMPARE(meter.score(), strongBars);
    QCOMPARE(meter.verdict(), verdict);
    QCOMPARE(meter.counter(), counter);
    if (!verdict.isEmpty())
        QCOMPARE(meter.accessibleName(), verdict + u", "_s + counter);
    if (verdict == u"Too short")
        QCOMPARE(StrengthMeter::colorsFor(meter.score()).strong, theme().vuv().status(TaskStatus::delayed).strong);

    // The bars as painted: the score's strong colour for the first bars, grey for the rest.
    meter.resize(300, meter.sizeHint().height());
    // The image starts transparent and render() is asked for children only, without the window
    // background, so the sampled pixels come from the meter's own painting.
    QImage image(meter.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    meter.render(&image, {}, {}, QWidget::DrawChildren);
    const QColor strong = StrengthMeter::colorsFor(meter.score()).strong;
    const QColor grey = theme().colors().surfaceContainerHighest;
    // Four bars share the width left by three gaps of 4: (300 - 12) / 4 = 72. The sampled centres
    // are then x = 36, 112, 188 and 264.
    const qreal bar = (300 - 12) / 4.0;
    for (int i = 0; i < 4; ++i) {
        const QColor painted = image.pixelColor(int(i * (bar + 4) + bar / 2), 2);
        // rgb() drops the alpha, so only the hue of each bar is compared, not its opacity.
        QCOMPARE(painted.rgb(), (i < strongBars ? strong : grey).rgb());
    }
}

void tst_UiFields::fieldLooks_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("error");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QString>("state");
    QTest::newRow("normal") << true << false << false << false << u"normal"_s;
    QTest::newRow("hovered") << true << false << true << false << u"hovered"_s;
    QTest::newRow("focused") << true << false << false << true << u"focused"_s;
    // Hover and focus are both set here, so the row proves that the error look wins over them.
    QTest::newRow("error keeps its look when focused") << true << true << true << true << u"error"_s;
    QTest::newRow("disabled ignores hover and focus") << false << false << true << true << u"disabled"_s;
}

void tst_UiFields::fieldLooks()
{
    QFETCH(bool, enabled);
    QFETCH(bool, error);
    QFETCH(bool, hovered);
    QFETCH(bool, focused);
    QFETCH(QString, state);
    const ColorRoles &c = theme().colors();
    VuvField field(u"Email"_s);
    field.setEnabled(enabled);
    if (error)
        field.setError(u"Enter your email."_s);
    // The flags are handed in directly, so the test needs neither a real pointer nor window focus.
    field.showState(hovered, focused);
    const VuvField::Look look = field.look();

    if (state == u"normal") {
        QCOMPARE(look.label, c.onSurfaceVariant);
        QCOMPARE(look.fill, c.surfaceContainerHigh);
        // A border counts as absent when its alpha is 0, whatever its colour.
        QCOMPARE(look.border.alpha(), 0);
    } else if (state == u"hovered") {
        QCOMPARE(look.border, c.outline);
        QCOMPARE(look.borderWidth, 1.5);
    } else if (state == u"focused") {
        QCOMPARE(look.label, c.primary);
        QCOMPARE(look.fill, c.surfaceContainerLowest);
        QCOMPARE(look.border, c.primary);
        QCOMPARE(look.borderWidth, 2.0);
        QCOMPARE(look.halo, withAlpha(c.primary, 0.18));
    } else if (state == u"error") {
        QCOMPARE(look.label, c.error);
        QCOMPARE(look.fill, mix(c.surfaceContainerHigh, c.errorContainer, 0.45));
        QCOMPARE(look.border, c.error);
        QCOMPARE(look.borderWidth, 2.0);
    } else {
        QCOMPARE(look.label, withAlpha(c.onSurface, 0.38));
        QCOMPARE(look.fill, withAlpha(c.onSurface, 0.06));
        QCOMPARE(look.border.alpha(), 0);
    }
    // The halo belongs to focus alone: the error and disabled rows are focused too, yet must show
    // none.
    if (state != u"focused")
        QCOMPARE(look.halo.alpha(), 0);
}

void tst_UiFields::fieldReports()
{
    VuvField field(u"Server"_s);
    QStringList changed, submitted;
    connect(&field, &VuvField::changed, this, [&changed](const QString &t) { changed << t; });
    connect(&field, &VuvField::submitted, this, [&submitted](const QString &t) { submitted << t; });
    QTest::keyClicks(field.lineEdit(), u"ab"_s);
    QTest::keyClick(field.lineEdit(), Qt::Key_Return);
    // Each key reports the whole text so far, and Return adds no further change.
    QCOMPARE(changed, (QStringList{u"a"_s, u"ab"_s}));
    QCOMPARE(submitted, QStringList{u"ab"_s});
    field.setError(u"Can't reach the server."_s);
    QCOMPARE(field.error(), std::optional<QString>(u"Can't reach the server."_s));
    field.setError(std::nullopt);
    QVERIFY(!field.error());
}

void tst_UiFields::fieldFollowsTheTextSize_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("live"); // changed while the field stands, else built at it
    // Two scales, each tried both ways, give four rows.
    for (const qreal scale : {1.25, 1.5})
        for (const bool live : {false, true})
            QTest::addRow("%g %s", scale, live ? "changed live" : "built at it") << scale << live;
}

// The typed text takes the desktop's text size, the box grows to hold it,
// whether the size was set before the field was made or changed after.
void tst_UiFields::fieldFollowsTheTextSize()
{
    QFETCH(qreal, scale);
    QFETCH(bool, live);
    // A failing check returns from the test early, so a guard restores the global scale for later
    // tests. It is declared before the field and therefore runs after the field is destroyed.
    const auto normalText = qScopeGuard([] {
        setTextScale(1.0);
        emit theme().changed();
    });
    if (!live)
        setTextScale(scale);
    VuvField field(u"Server address"_s);
    field.setTextStyle(vuvText(15, {.weight = 600, .mono = true}));
    field.resize(320, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QTest::keyClicks(field.lineEdit(), u"https://people.example.com"_s);
    if (live) {
        setTextScale(scale);
        emit theme().changed(); // what the desktop's change of text size sends
    }
    // The size hint may have grown with the text, so the height is taken again before the pending
    // events are processed.
    field.resize(320, field.sizeHint().height());
    QCoreApplication::processEvents();
    const int pixels = QFontInfo(field.lineEdit()->font()).pixelSize();
    // The scaled sizes are 18.75 and 22.5, while pixelSize() is a whole number. The tolerance of 1
    // accepts 18 or 19, and 22 or 23.
    QVERIFY2(qAbs(pixels - 15 * scale) <= 1, qPrintable(QString::number(pixels)));
    const QFontMetrics metrics(field.lineEdit()->font());
    QVERIFY2(field.lineEdit()->height() >= metrics.height(),
             qPrintable(u"%1 < %2"_s.arg(field.lineEdit()->height()).arg(metrics.height())));
    QCOMPARE(field.lineEdit()->text(), u"https://people.example.com"_s);
}

void tst_UiFields::obscuredTextStaysInside()
{
    PasswordField field(u"Password"_s);
    field.show();
    // A known text on the clipboard shows whether a later copy or cut got through.
    QApplication::clipboard()->setText(u"before"_s);
    field.setText(u"Secret!Pass1"_s);
    QVERIFY(field.obscured());
    QVERIFY(field.lineEdit()->displayText() != field.text());
    QVERIFY(!field.lineEdit()->displayText().contains(u"Secret"_s));
    // One bullet stands for each of the twelve characters.
    QCOMPARE(field.lineEdit()->displayText(), QString(12, QChar(0x2022)));

    // With everything selected, an unchanged clipboard can't be put down to an empty selection.
    field.lineEdit()->selectAll();
    field.lineEdit()->copy();
    QCOMPARE(QApplication::clipboard()->text(), u"before"_s);
    // The shortcuts are tried as well as the direct call. Ctrl+X must also leave the text in
    // place, which the check of text() below covers.
    QTest::keyClick(field.lineEdit(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field.lineEdit(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"before"_s);
    QCOMPARE(field.text(), u"Secret!Pass1"_s);
    QVERIFY(!field.lineEdit()->dragEnabled());
}

void tst_UiFields::passwordToggle()
{
    PasswordField field(u"Password"_s);
    field.setText(u"hunter2"_s);
    VuvIconButton *toggle = field.toggleButton();
    // The tooltip names what the next click will do, not the present state.
    QCOMPARE(toggle->toolTip(), u"Show password"_s);
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!field.obscured());
    QCOMPARE(field.lineEdit()->displayText(), u"hunter2"_s);
    QCOMPARE(toggle->toolTip(), u"Hide password"_s);
    // Typing keeps the choice.
    field.setText(u"hunter22"_s);
    QVERIFY(!field.obscured());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(field.obscured());

    // Disabled: the button does nothing.
    field.setEnabled(false);
    // The text is obscured at this point, so a click that still worked would reveal it.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(field.obscured());
    QVERIFY(!toggle->hasAction());
    field.setEnabled(true);
    QVERIFY(toggle->hasAction());
}

void tst_UiFields::keycap()
{
    Keycap tab(u"Tab"_s);
    Keycap enter(u"Enter"_s);
    QCOMPARE(tab.label(), u"Tab"_s);
    // The width follows the label while the height stays equal, so keycaps line up in a row.
    QVERIFY(enter.sizeHint().width() > tab.sizeHint().width());
    QCOMPARE(enter.sizeHint().height(), tab.sizeHint().height());
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included at the
// end.
QTEST_MAIN(tst_UiFields)
#include "tst_ui_fields.moc"
