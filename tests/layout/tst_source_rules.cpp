// What the layout check cannot see for itself, held in the program's source:
//  - a text a widget paints without telling the check (a plain drawText, a
//    text layout drawn by hand) passes every sweep unseen, cut or faint;
//  - a bare QMenu is drawn by the platform's style, not by the design system,
//    and places itself where the pop-up menu would not;
//  - a text that calls the computer the program runs on a phone.
// Every file under app/ is read with its comments and string literals
// blanked out, and each use of what is ruled out is a fault, unless its file
// is the one place the rule leaves it to.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Rule
{
    QString name;
    QRegularExpression pattern;
    // Files (paths under app/) where the rule's use is what they are for.
    QStringList home;
    // Whether the rule is about what widgets show: a PDF's pages (drawn by
    // the files named …Pdf.cpp) are held to their own checks.
    bool widgetsOnly = false;
    // Whether the rule reads the texts (the string literals) instead of the code.
    bool inTexts = false;
};

const QList<Rule> &rules()
{
    static const QList<Rule> all{
        // Every text a widget paints goes through drawReportedText() (or a
        // label's TextBlock), which tells the check what was painted where.
        {u"text painted unreported"_s,
         QRegularExpression(u"\\b(drawText|drawStaticText|drawItemText|drawContents|drawGlyphRun)\\s*\\("_s),
         {u"src/ui/PaintedText.cpp"_s},
         true},
        // A text layout's lines drawn by hand: the labels' TextBlock reports
        // them; an icon is one glyph of the icon font, not a text.
        {u"text layout drawn unreported"_s,
         QRegularExpression(u"\\b\\w*(layout|line|Layout|Line)\\s*(\\.|->)\\s*draw\\s*\\("_s),
         {u"src/ui/PaintedText.cpp"_s, u"src/ui/VuvLabel.cpp"_s, u"src/ui/VuvIcon.cpp"_s},
         true},
        // Menus are the design system's PopupMenu.
        {u"bare menu"_s, QRegularExpression(u"\\bQMenu\\b"_s), {}},
        // The program runs on a computer: its texts say so, or name no
        // device. A phone number's field ("Phone", the key "phone") is no device.
        {u"a text calls this device a phone"_s,
         QRegularExpression(u"\"(?!phone\")[^\"\n]*\\bphone\\b"_s, QRegularExpression::CaseInsensitiveOption),
         {},
         false,
         true},
    };
    return all;
}

// Uses of what is ruled out that are known and being mended elsewhere: each
// entry names its file, its rule and the fault. TEMPORARY: removed when the
// mend is merged.
struct KnownUse
{
    const char *file;
    const char *rule;
    const char *fault;
};

const QList<KnownUse> &knownUses()
{
    static const QList<KnownUse> all{};
    return all;
}

// Whether the letters before `at` in `text` are a literal's encoding prefix
// (u, U, L, u8) standing on their own, not the end of a word or a number.
bool isPrefix(const QString &text, qsizetype at)
{
    for (const QString &prefix : {u"u8"_s, u"u"_s, u"U"_s, u"L"_s})
        if (at >= prefix.size() && QStringView(text).sliced(at - prefix.size(), prefix.size()) == prefix &&
            (at == prefix.size() || !text.at(at - prefix.size() - 1).isLetterOrNumber()))
            return true;
    return false;
}

// `source` with its comments, string and character literals blanked (kept
// as spaces, newlines kept), so that a word in prose or in a text is not code;
// with `texts`, the other way round: only the string literals are kept, each
// between its quotes.
QString codeOnly(const QString &source, bool texts = false)
{
    QString out = source;
    enum { code, line, block, string, character, raw } state = code;
    QString rawEnd;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case code:
            if (c == u'/' && next == u'/') {
                state = line;
                out[i] = u' ';
            } else if (c == u'/' && next == u'*') {
                state = block;
                out[i] = u' ';
            } else if (c == u'R' && next == u'"' && (i == 0 || !out.at(i - 1).isLetterOrNumber() || isPrefix(out, i))) {
                const qsizetype open = out.indexOf(u'(', i + 2);
                if (open < 0)
                    break;
                rawEnd = u")"_s + out.mid(i + 2, open - i - 2) + u'"';
                state = raw;
                i = open;
            } else if (c == u'"') {
                state = string;
                break; // the quote stays, in either view
            } else if (c == u'\'' && (i == 0 || !out.at(i - 1).isLetterOrNumber() || isPrefix(out, i))) {
                // Not a digit separator (1'000); a u'x' is a character.
                state = character;
            }
            if (texts && c != u'\n')
                out[i] = u' ';
            break;
        case line:
            if (c == u'\n')
                state = code;
            else
                out[i] = u' ';
            break;
        case block:
            if (c == u'*' && next == u'/') {
                out[i] = u' ';
                out[i + 1] = u' ';
                ++i;
                state = code;
            } else if (c != u'\n') {
                out[i] = u' ';
            }
            break;
        case string:
        case character:
            if (c == u'\\') {
                out[i] = u' ';
                if (i + 1 < out.size() && out.at(i + 1) != u'\n')
                    out[i + 1] = u' ';
                ++i;
            } else if (c == (state == string ? u'"' : u'\'')) {
                if (state == character && texts)
                    out[i] = u' ';
                state = code;
            } else if (c != u'\n' && !(texts && state == string)) {
                out[i] = u' ';
            }
            break;
        case raw:
            if (out.mid(i, rawEnd.size()) == rawEnd) {
                i += rawEnd.size() - 1;
                state = code;
            } else if (c != u'\n' && !texts) {
                out[i] = u' ';
            }
            break;
        }
    }
    return out;
}

// The uses under `source` (named `file`) of what `rule` rules out, as
// "<file>:<line>: <rule>: <the line>".
QStringList usesIn(const QString &file, const QString &source, const Rule &rule)
{
    QStringList found;
    if (rule.home.contains(file) || (rule.widgetsOnly && file.endsWith(u"Pdf.cpp"_s)))
        return found;
    const QString code = codeOnly(source, rule.inTexts);
    const QStringList lines = source.split(u'\n');
    for (auto it = rule.pattern.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int line = int(code.left(m.capturedStart()).count(u'\n'));
        found << u"%1:%2: %3: %4"_s.arg(file).arg(line + 1).arg(rule.name, lines.value(line).trimmed());
    }
    return found;
}

bool isKnown(const QString &file, const Rule &rule)
{
    for (const KnownUse &k : knownUses())
        if (file == QLatin1String(k.file) && rule.name == QLatin1String(k.rule))
            return true;
    return false;
}

} // namespace

class tst_SourceRules : public QObject
{
    Q_OBJECT

private slots:
    void ruleFindsItsFault_data();
    void ruleFindsItsFault();
    void appFollowsTheRules();
};

void tst_SourceRules::ruleFindsItsFault_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("fault"); // empty: none
    QTest::newRow("tab label by drawText") << u"src/ui/Tabs.cpp"_s
                                           << u"void T::paintEvent(QPaintEvent *) {\n"
                                              "    QPainter p(this);\n"
                                              "    p.drawText(rect(), Qt::AlignCenter, m_label);\n}\n"_s
                                           << u"src/ui/Tabs.cpp:3: text painted unreported"_s;
    QTest::newRow("through a pointer") << u"src/ui/Tabs.cpp"_s << u"painter->drawStaticText(at, m_text);"_s
                                       << u"text painted unreported"_s;
    QTest::newRow("a text layout by hand")
        << u"src/ui/Bubble.cpp"_s << u"layout.draw(&p, QPointF(8, 6));"_s << u"text layout drawn unreported"_s;
    QTest::newRow("through the reporting call")
        << u"src/ui/Tabs.cpp"_s << u"drawReportedText(p, rect(), Qt::AlignCenter, m_label);"_s << QString();
    QTest::newRow("named in a comment or a text")
        << u"src/ui/Tabs.cpp"_s
        << u"// Not a plain drawText(): the check hears of it.\n"
           "/* A QMenu would be bare. */ const auto hint = u\"drawText( and QMenu\"_s;\n"
           "const char *raw = R\"(QMenu drawText()\";\n"_s
        << QString();
    // A quote in a character literal does not hide the code after it.
    QTest::newRow("after a quote character")
        << u"src/ui/Tabs.cpp"_s << u"const QChar q = u'\"';\nconst int n = 1'000;\np.drawText(box, flags, q);"_s
        << u"src/ui/Tabs.cpp:3: text painted unreported"_s;
    QTest::newRow("a PDF's page") << u"src/features/staff/IdCardPdf.cpp"_s << u"line.draw(p, QPointF(4, y));"_s
                                  << QString();
    QTest::newRow("the reporting call itself")
        << u"src/ui/PaintedText.cpp"_s << u"p.drawText(box, flags, text);"_s << QString();
    QTest::newRow("a bare menu") << u"src/features/staff/Rows.cpp"_s << u"auto *menu = new QMenu(this);"_s
                                 << u"src/features/staff/Rows.cpp:1: bare menu"_s;
    QTest::newRow("a menu bar is not a menu") << u"src/Rows.cpp"_s << u"QMenuBar *bar = nullptr;"_s << QString();
    QTest::newRow("a text naming the device a phone")
        << u"src/features/Editor.cpp"_s
        << u"const bool phone = isPhone(this);\nreturn QStringLiteral(\"Autosaves on this phone as you type\");"_s
        << u"src/features/Editor.cpp:2: a text calls this device a phone"_s;
    QTest::newRow("a phone number's field and key")
        << u"src/features/Form.cpp"_s
        << u"// The phone layout stacks the fields.\nfield(QStringLiteral(\"Phone\"));\no.insert(u\"phone\"_s, text);"_s
        << QString();
    QTest::newRow("a phone in code, not in its text")
        << u"src/features/Form.cpp"_s << u"const auto phoneText = u\"Saved on this computer\"_s; // not a phone"_s
        << QString();
}

// Each rule, on a few lines of source that break it or keep to it.
void tst_SourceRules::ruleFindsItsFault()
{
    QFETCH(QString, file);
    QFETCH(QString, source);
    QFETCH(QString, fault);
    QStringList found;
    for (const Rule &rule : rules())
        found += usesIn(file, source, rule);
    if (fault.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    } else {
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.constFirst().startsWith(fault) || found.constFirst().contains(fault),
                 qPrintable(found.constFirst()));
    }
}

// Every source file of the program keeps to every rule.
void tst_SourceRules::appFollowsTheRules()
{
    const QDir app(QStringLiteral(VUV_SOURCE_DIR "/app"));
    QVERIFY2(app.exists(u"src"_s), qPrintable(app.path()));
    QStringList faults;
    QSet<QString> knownMet;
    int files = 0;
    QDirIterator it(app.path(), {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        const QString source = QString::fromUtf8(f.readAll());
        const QString file = app.relativeFilePath(path);
        ++files;
        for (const Rule &rule : rules()) {
            const QStringList uses = usesIn(file, source, rule);
            if (uses.isEmpty())
                continue;
            if (isKnown(file, rule))
                knownMet << file + u' ' + rule.name;
            else
                faults += uses;
        }
    }
    QVERIFY2(files > 100, qPrintable(u"only %1 files under %2"_s.arg(files).arg(app.path())));
    // A known use no longer met is a mend merged: its entry goes too.
    for (const KnownUse &k : knownUses())
        if (!knownMet.contains(QLatin1String(k.file) + u' ' + QLatin1String(k.rule)))
            faults << u"known use not met (remove its entry): %1 %2"_s.arg(QLatin1String(k.file),
                                                                           QLatin1String(k.rule));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(tst_SourceRules)
#include "tst_source_rules.moc"
