#pragma once

// What a widget draws as text, heard where every text a painter draws ends:
// its paint engine. A widget painted into a device whose engine records each
// run of text is seen whatever call drew it (drawText, a text layout or one
// of its lines, a static text, a style's item text) and whatever the call's
// variable is named; what it drew is compared with what it reported to the
// painted-text listener, which the layout check holds to its rules.

#include "PaintedTextCheck.h"

#include "ui/PaintedText.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextItem>
#include <QWidget>

#include <cctype>

namespace vuv::test {

// An engine that draws nothing and keeps the texts it is given.
class TextRecordingEngine : public QPaintEngine
{
public:
    // Every feature: the painter hands texts on as texts, never as paths.
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

// A device of a widget's size painted through a TextRecordingEngine.
class TextRecordingDevice : public QPaintDevice
{
public:
    explicit TextRecordingDevice(const QWidget &widget)
        : m_width(std::max(1, widget.width())), m_height(std::max(1, widget.height())), m_dpi(widget.logicalDpiX())
    {}
    ~TextRecordingDevice() override = default;

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QStringList &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_width;
        case PdmHeight:
            return m_height;
        case PdmWidthMM:
            return m_width * 254 / (10 * m_dpi);
        case PdmHeightMM:
            return m_height * 254 / (10 * m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width;
    int m_height;
    int m_dpi;
    mutable TextRecordingEngine m_engine;
};

// Whether a run of drawn text is a text a person reads: an icon is one glyph
// of the icon font (in the private use area), not a text.
inline bool isReadText(const QString &run)
{
    for (const QChar c : run)
        if (!c.isSpace() && !(c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF))
            return true;
    return false;
}

inline QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace() || c == QChar(0x00AD); });
    return text;
}

// Qt's own editors draw what is typed into them (and their placeholders)
// on themselves or on their viewport: the person's texts, checked where
// they are typed.
inline bool drawsTypedText(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w))
        return true;
    const QWidget *parent = w->parentWidget();
    return (qobject_cast<const QTextEdit *>(parent) || qobject_cast<const QPlainTextEdit *>(parent)) &&
           static_cast<const QAbstractScrollArea *>(parent)->viewport() == w;
}

// A widget of Qt's own (a QPushButton, a QLabel in a test's page) paints as
// Qt's style does: only the program's widgets report what they paint. A
// plain QWidget paints nothing of its own unless the program paints on it
// (through an event filter), so it is heard.
inline bool paintsAsQtDoes(const QWidget *w)
{
    const char *name = w->metaObject()->className();
    return name[0] == 'Q' && std::isupper(static_cast<unsigned char>(name[1])) && qstrcmp(name, "QWidget") != 0;
}

// The texts `widget` draws (by itself, without its children) that it does
// not report, as "<widget> draws \"<text>\" unreported".
inline QStringList unreportedTexts(QWidget &widget)
{
    QStringList out;
    if (drawsTypedText(&widget) || paintsAsQtDoes(&widget) || widget.size().isEmpty())
        return out;
    TextRecordingDevice device(widget);
    PaintedTextLog log;
    widget.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    QString reported;
    // Qt's label and buttons paint the text they hold, which anyone reads
    // from them: a subclass that adds its own painting (a box behind a
    // selectable text) reports that text by holding it.
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        reported += withoutSpaces(label->text()) + u'\n';
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        reported += withoutSpaces(button->text()) + u'\n';
    for (const PaintedText &t : log.texts())
        if (t.widget == &widget)
            reported += withoutSpaces(t.shown) + u'\n' + withoutSpaces(t.text) + u'\n';
    for (const QString &run : device.texts()) {
        if (!isReadText(run) || reported.contains(withoutSpaces(run)))
            continue;
        out << QStringLiteral("%1 draws \"%2\" unreported").arg(widgetName(&widget), run);
    }
    return out;
}

// The same for every visible widget under `root` (itself included).
inline QStringList unreportedTextsUnder(QWidget &root)
{
    QStringList out;
    QList<QWidget *> all{&root};
    all += root.findChildren<QWidget *>();
    for (QWidget *w : all)
        if (w->isVisibleTo(&root) || w == &root)
            out += unreportedTexts(*w);
    out.removeDuplicates();
    return out;
}

} // namespace vuv::test
