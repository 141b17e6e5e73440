#include "features/staff/widgets/import/ImportWizard.h"

#include "ui/PaintedText.h"

#include "dates/DatePattern.h"
#include "punches/PunchRows.h"

#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/import/ImportWizardParts.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/PopupMenu.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace vuv::staff {

namespace {

// A line left out, as it is quoted in the mapping step: long title lines are
// cut, so that the sentence stays a sentence. A line is quoted as the file
// has it, its delimiter too; a TAB shows as an arrow and a line break inside
// quotes as a return sign, where they would otherwise show as nothing.
QString elidedLine(const QString &line)
{
    constexpr qsizetype kShown = 60;
    QString shown = line.left(kShown + 1);
    for (QChar &c : shown) {
        if (c == u'\t')
            c = QChar(0x2192);
        else if (c == u'\n')
            c = QChar(0x21B5);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QChar(0xFFFD);
    }
    return shown.size() <= kShown ? shown : shown.left(kShown - 1) + QChar(0x2026);
}

class RoleSelect : public Pressable
{
public:
    RoleSelect(ColumnRole role, bool settled, std::function<void(ColumnRole)> chosen)
        : m_role(role), m_settled(settled), m_chosen(std::move(chosen))
    {
        followTheme(this);
        setFixedHeight(38);
        setMinimumWidth(120);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Maps to"));
        setAccessibleName(QStringLiteral("Maps to"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setOnPressed([this] { open(); });
        setProperty("highlighted", isHighlighted());
    }
    bool isHighlighted() const { return m_settled && m_role != ColumnRole::ignore; }
    QSize sizeHint() const override { return {200, 38}; }
    QSize minimumSizeHint() const override { return {120, 38}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        const HrTones tones = HrTonesX::hr();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool hot = isHighlighted();
        p.setPen(QPen(hot ? tones.selectedOutline : QColor::fromRgba(0xFFFFC98A), 1.5));
        p.setBrush(hot ? tones.selected : tones.warm);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
        const QFont font = vuvText(13, {.weight = 700}).font();
        p.setFont(font);
        p.setPen(c.onSurface);
        const QRectF text(12, 0, width() - 12 - 34, height());
        drawReportedText(p, text, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(font).elidedText(vuv::label(m_role), Qt::ElideRight, text.width()));
        VuvIcon::paint(p, QRectF(width() - 30, (height() - 18) / 2.0, 18, 18), importIcon::expand, 18,
                       c.onSurfaceVariant);
    }
    void interactionUpdated() override
    {
        ringOutside(10);
        update();
    }

private:
    void open()
    {
        QList<PopupMenu::Entry> entries;
        for (ColumnRole r : allColumnRoles)
            entries.append({vuv::label(r), r == m_role});
        auto *menu = new PopupMenu(entries, this);
        menu->setMinimumMenuWidth(width());
        menu->setOnChosen([chosen = m_chosen](int index) { chosen(allColumnRoles[std::size_t(index)]); });
        menu->popup(this);
    }

    ColumnRole m_role;
    bool m_settled;
    std::function<void(ColumnRole)> m_chosen;
};

QList<HrCol> mappingColumns()
{
    return {{QStringLiteral("CSV column"), std::nullopt, 1.0},
            {QStringLiteral("Sample"), std::nullopt, 1.2},
            {QString(), 40.0},
            {QStringLiteral("Maps to"), std::nullopt, 1.4}};
}

// One column of the file and its select. Side by side under the header
// where the table has room; on a narrow window the column's name and sample
// go above a select as wide as the row, so the select (the thing to act on)
// never hides behind a sideways scroll. A long sample wraps rather than being
// cut: it is what tells one column from another.
class MappingRow : public QWidget
{
public:
    static constexpr int stackBelow = 560;
    // Side by side under the header where the row is wide enough for the
    // columns' texts, which grow with the desktop's text size.
    static bool sideBySide(int width) { return width >= stackBelow * textScale(); }

    MappingRow(VuvLabel *title, VuvLabel *sample, QWidget *arrow, QWidget *select)
        : m_title(title), m_sample(sample), m_arrow(arrow), m_select(select)
    {
        followTheme(this);
        for (QWidget *cell : {static_cast<QWidget *>(title), static_cast<QWidget *>(sample), arrow, select})
            cell->setParent(this);
        m_sample->setWordWrap(true);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    // The height at the width held now, so that a layout without
    // height-for-width still gives the row its room.
    QSize sizeHint() const override { return {600, heightForWidth(width() > 0 ? width() : 600)}; }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (arrange(width(), true) != height())
            updateGeometry();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), 1), hrTableBand());
    }

private:
    static constexpr QMargins kPadding{18, 10, 18, 10};
    static constexpr int kSideHeight = 58;
    static constexpr int kStackGap = 8;

    static int textHeight(const VuvLabel *label, int width)
    {
        const int h = label->heightForWidth(std::max(1, width));
        return h > 0 ? h : label->sizeHint().height();
    }

    // Lays the cells out for `width` (moving them when `apply`) and answers
    // the row's height.
    int arrange(int width, bool apply) const
    {
        const QRect inner = QRect(0, 0, width, 0).marginsRemoved(QMargins(kPadding.left(), 0, kPadding.right(), 0));
        const int selectHeight = m_select->sizeHint().height();
        const int titleHeight = m_title->sizeHint().height();
        if (apply)
            m_arrow->setVisible(sideBySide(width));
        if (sideBySide(width)) {
            // The header's columns, cell for cell.
            const QList<HrColumnSpan> spans = hrColumnSpans(mappingColumns(), inner.width());
            const auto column = [&](int i) {
                const int left = inner.left() + int(std::lround(spans[i].x));
                return std::pair{left, inner.left() + int(std::lround(spans[i].x + spans[i].width)) - left};
            };
            const auto [sampleLeft, sampleWidth] = column(1);
            const int sampleHeight = textHeight(m_sample, sampleWidth);
            const int height = std::max(
                kSideHeight, kPadding.top() + std::max({titleHeight, sampleHeight, selectHeight}) + kPadding.bottom());
            if (apply) {
                const auto centred = [&](QWidget *cell, int i, int w, int h) {
                    cell->setGeometry(column(i).first, (height - h) / 2, w, h);
                };
                const auto [titleLeft, titleWidth] = column(0);
                centred(m_title, 0, std::min(titleWidth, m_title->sizeHint().width()), titleHeight);
                centred(m_sample, 1, sampleWidth, sampleHeight);
                const QSize arrow = m_arrow->sizeHint();
                centred(m_arrow, 2, arrow.width(), arrow.height());
                centred(m_select, 3, column(3).second, selectHeight);
            }
            return height;
        }
        // The name, then the sample beside it when the whole sample fits
        // there, else on lines of its own under it.
        const int titleWidth = std::min(m_title->sizeHint().width(), inner.width());
        const int besideLeft = inner.left() + titleWidth + hrColumnGap;
        const bool beside = besideLeft + m_sample->sizeHint().width() <= inner.right() + 1;
        const QRect sampleAt = beside ? QRect(besideLeft, kPadding.top(), inner.right() + 1 - besideLeft, titleHeight)
                                      : QRect(inner.left(), kPadding.top() + titleHeight + 2, inner.width(),
                                              textHeight(m_sample, inner.width()));
        const int selectTop = std::max(kPadding.top() + titleHeight, sampleAt.bottom() + 1) + kStackGap;
        if (apply) {
            m_title->setGeometry(inner.left(), kPadding.top(), titleWidth, titleHeight);
            m_sample->setGeometry(sampleAt);
            m_select->setGeometry(inner.left(), selectTop, inner.width(), selectHeight);
        }
        return selectTop + selectHeight + kPadding.bottom();
    }

    VuvLabel *m_title;
    VuvLabel *m_sample;
    QWidget *m_arrow;
    QWidget *m_select;
};

// The header and the rows; the header's columns mean nothing once the rows stack.
class MappingTable : public QWidget
{
public:
    explicit MappingTable(QWidget *header) : m_header(header) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_header->setVisible(MappingRow::sideBySide(width()));
    }
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            m_header->setVisible(MappingRow::sideBySide(width()));
    }

private:
    QWidget *m_header;
};

} // namespace

QWidget *ImportWizard::mappingStep()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // The summary strip.
    class Strip : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(HrTonesX::hr().inputFill);
            p.drawRoundedRect(QRectF(rect()), 12, 12);
        }
    };
    auto *strip = new Strip;
    // The file at one end and the guess at the other; on two lines when they
    // do not fit side by side.
    auto *stripRow = new WrapLayout(16, 6, strip);
    stripRow->setContentsMargins(14, 10, 14, 10);
    stripRow->setSpread(true);
    // The file's name and its counts go on two lines of their own when even
    // they do not fit beside each other.
    auto *file = new QWidget;
    auto *fileLine = new WrapLayout(0, 2, file);
    fileLine->setContentsMargins(0, 0, 0, 0);
    auto *named = new QWidget;
    auto *nameRow = new QHBoxLayout(named);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(8);
    auto *icon = new VuvIcon(importIcon::document, 20);
    themed(icon, [icon] { icon->setColor(theme().vuv().status(TaskStatus::completed).fg); });
    nameRow->addWidget(icon);
    // A long file name takes more lines on a narrow window rather than being cut.
    auto *name = importWizardLabel(m_fileName, vuvText(13.5, {.weight = 800}));
    name->setWordWrap(true);
    nameRow->addWidget(name, 1);
    fileLine->addWidget(named);
    fileLine->addWidget(
        importWizardLabel(QString::fromUtf8(" \u00b7 ") + counted(m_sheet.rowCount(), QStringLiteral("row")) +
                              QString::fromUtf8(" \u00b7 ") + counted(m_sheet.header.size(), QStringLiteral("column")),
                          vuvText(13.5)));
    file->setObjectName(QStringLiteral("file"));
    stripRow->addWidget(file);
    auto *guess = importWizardLabel(guessedText(), vuvText(12.5), &ColorRoles::onSurfaceVariant);
    guess->setObjectName(QStringLiteral("guessed"));
    stripRow->addWidget(guess);
    column->addWidget(strip);
    // What the file holds that is not sent, and how its dates are read:
    // said plainly, line by line, so that nothing left out is a surprise and
    // a wrong reading shows at once.
    const auto note = [&](const QString &text, const QString &objectName) {
        auto *label = importWizardLabel(text, vuvText(12.5), &ColorRoles::onSurfaceVariant);
        label->setObjectName(objectName);
        label->setWordWrap(true);
        return label;
    };
    if (m_windows1252)
        column->addWidget(
            note(QStringLiteral("Read as Windows-1252: the file isn't UTF-8."), QStringLiteral("encoding")));
    if (const QString exports = twoExportsText(); !exports.isEmpty())
        column->addWidget(note(exports, QStringLiteral("twoExports")));
    if (const QString dates = dateOrderText(); !dates.isEmpty())
        column->addWidget(note(dates, QStringLiteral("dateOrder")));
    // The file cannot say how its dates read, or they stand with their
    // times where no date column lets the person set the order: one of its
    // own dates, read both ways, and the person picks.
    if (const QString question = dateQuestionText(); !question.isEmpty()) {
        auto *asking = new QWidget;
        asking->setObjectName(QStringLiteral("dateQuestionBox"));
        auto *askColumn = new QVBoxLayout(asking);
        askColumn->setContentsMargins(0, 0, 0, 0);
        askColumn->setSpacing(8);
        auto *asked = importWizardLabel(question, vuvText(13, {.weight = 700}));
        asked->setObjectName(QStringLiteral("dateQuestion"));
        asked->setWordWrap(true);
        askColumn->addWidget(asked);
        auto *answers = new QWidget;
        auto *answerRow = new WrapLayout(8, 8, answers);
        answerRow->setContentsMargins(0, 0, 0, 0);
        for (const ColumnRole order : {ColumnRole::dateDmy, ColumnRole::dateMdy}) {
            const bool picked = m_sheet.dates.chosen && m_sheet.dates.order == order;
            auto *answer =
                new VuvButton(dateAnswerText(order), picked ? VuvButtonVariant::primary : VuvButtonVariant::secondary,
                              VuvButtonSize::small);
            answer->setObjectName(order == ColumnRole::dateDmy ? QStringLiteral("dayFirst")
                                                               : QStringLiteral("monthFirst"));
            answer->setOnPressed([this, order] { chooseDateOrder(order); });
            answerRow->addWidget(answer);
        }
        askColumn->addWidget(answers);
        column->addWidget(asking);
    }
    if (!m_sheet.leftOut.isEmpty()) {
        auto *lines = new QWidget;
        lines->setObjectName(QStringLiteral("leftOut"));
        auto *list = new QVBoxLayout(lines);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(2);
        list->addWidget(note(leftOutHeading(), QStringLiteral("skippedLines")));
        for (const QString &line : leftOutLines())
            list->addWidget(note(line, QStringLiteral("leftOutLine")));
        column->addWidget(lines);
    }

    auto *header = new HrTableHeader(mappingColumns());
    auto *table = new MappingTable(header);
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(header);
    addMappingRows(rows, 0);
    column->addWidget(new HrCard(table, QMargins(0, 0, 0, 0)));
    return box;
}

void ImportWizard::addMappingRows(QVBoxLayout *rows, int from)
{
    // A file may have 256 columns, a row of widgets each: made all at once
    // (with their layout and first paint) they held the window for a tenth
    // of a second and more, on every choice of a role. A screenful is made
    // at once and the rest a batch per turn of the event loop.
    constexpr int kBatch = 24;
    const int to = int(std::min<qsizetype>(m_sheet.header.size(), from + kBatch));
    const QStringList first = m_sheet.row(0);
    for (int i = from; i < to; ++i) {
        auto *title = importWizardLabel(columnTitle(m_sheet.header, i), vuvText(13, {.mono = true}));
        auto *sample = importWizardLabel(first.value(i), vuvText(13, {.mono = true}), &ColorRoles::onSurfaceVariant);
        sample->setMinimumWidth(0);
        auto *arrow = new VuvIcon(importIcon::forward, 18);
        themed(arrow, [arrow] { arrow->setColor(theme().colors().outline); });
        auto *select =
            new RoleSelect(m_roles.value(i), m_settled.value(i), [this, i](ColumnRole role) { chooseRole(i, role); });
        // One "Maps to" per column: each says which.
        select->setAccessibleName(QStringLiteral("Maps to for ") + columnTitle(m_sheet.header, i));
        m_selects.append(select);
        rows->addWidget(new MappingRow(title, sample, arrow, select));
    }
    if (to >= m_sheet.header.size())
        return;
    // Only while this very table is the one shown: a rebuild starts anew.
    QMetaObject::invokeMethod(
        this,
        [this, rows = QPointer<QLayout>(rows), to, build = m_builds] {
            if (rows && build == m_builds && m_step == mapColumns)
                addMappingRows(static_cast<QVBoxLayout *>(rows.data()), to);
        },
        Qt::QueuedConnection);
}

QString ImportWizard::guessedText() const
{
    const qsizetype columns = m_sheet.header.size();
    const qsizetype byHand = std::count(m_byHand.begin(), m_byHand.end(), true);
    qsizetype guessed = 0;
    for (qsizetype i = 0; i < m_settled.size(); ++i)
        guessed += m_settled.at(i) && !m_byHand.value(i);
    if (byHand == 0)
        return QStringLiteral("We guessed %1 of %2 columns").arg(guessed).arg(columns);
    if (guessed == 0)
        return QStringLiteral("You set %1 of %2 columns").arg(byHand).arg(columns);
    return QStringLiteral("We guessed %1 and you set %2 of %3 columns").arg(guessed).arg(byHand).arg(columns);
}

namespace {

QString orderName(ColumnRole order)
{
    return order == ColumnRole::dateMdy ? QStringLiteral("month-first") : QStringLiteral("day-first");
}

} // namespace

QString ImportWizard::dateOrderText() const
{
    const SheetDateOrder &dates = m_sheet.dates;
    if (!dates.asked)
        return {};
    // A date column the person set to another order reads that way.
    for (const ColumnRole role : m_roles)
        if (isDateRole(role) && role != dates.order)
            return {};
    const QString order = QStringLiteral("Dates read ") + orderName(dates.order);
    if (dates.chosen)
        return order + QStringLiteral(", as you chose.");
    // The question says it.
    if (dates.guessed)
        return {};
    return order + QStringLiteral(": ") +
           counted(dates.onlyThatWay, QStringLiteral("line reads"), QStringLiteral("lines read")) +
           QStringLiteral(" only that way.");
}

QString ImportWizard::twoExportsText() const
{
    const qsizetype second = m_sheet.otherHeaderRow;
    if (second < 0 || !m_sheet.table)
        return {};
    return QStringLiteral("This file holds two exports with different columns: %1 above line %2 and %3 below it. "
                          "Import each on its own.")
        .arg(counted(m_sheet.exportLines.first, QStringLiteral("line")))
        .arg(grouped(m_sheet.table->lineOf(second)))
        .arg(counted(m_sheet.exportLines.second, QStringLiteral("line")));
}

QString ImportWizard::dateQuestionText() const
{
    const SheetDateOrder &dates = m_sheet.dates;
    if (!dates.asked || dates.example.isEmpty())
        return {};
    const bool stamps = dates.column >= 0 && m_roles.value(dates.column) == ColumnRole::punchDateTime;
    if (!dates.guessed && !stamps)
        return {};
    const QString which = QStringLiteral("Which day is %1?").arg(dates.example);
    if (dates.guessed && !dates.chosen)
        return QStringLiteral("The dates in this file read two ways. ") + which +
               QStringLiteral(" Nothing is sent until you choose.");
    return which;
}

QString ImportWizard::dateAnswerText(ColumnRole order) const
{
    const std::optional<QDate> day = dayOf(m_sheet.dates.example, order);
    const QString read = day ? DatePattern(u"d MMMM y").format(*day) : m_sheet.dates.example;
    return read + QStringLiteral(" (") + orderName(order) + u')';
}

void ImportWizard::syncDates()
{
    // The column the dates are read from: the date column mapped, else the
    // date-and-time column.
    qsizetype column = -1;
    for (qsizetype i = 0; i < m_roles.size() && column < 0; ++i)
        if (isDateRole(m_roles.at(i)))
            column = i;
    for (qsizetype i = 0; i < m_roles.size() && column < 0; ++i)
        if (m_roles.at(i) == ColumnRole::punchDateTime)
            column = i;
    std::optional<ColumnRole> order;
    const ColumnRole role = column >= 0 ? m_roles.at(column) : ColumnRole::ignore;
    if ((role == ColumnRole::dateDmy || role == ColumnRole::dateMdy) && m_byHand.value(column))
        order = role;
    else if (m_sheet.dates.chosen && column == m_sheet.dates.column)
        order = m_sheet.dates.order;
    // Year-first dates leave no order to read.
    if (role == ColumnRole::dateYmd)
        column = -1;
    const bool same = column == m_sheet.dates.column &&
                      (order ? m_sheet.dates.chosen && m_sheet.dates.order == *order : !m_sheet.dates.chosen);
    if (!same)
        readDates(m_sheet, column, order);
    // A date column the wizard guessed follows the order its lines read in.
    if ((role == ColumnRole::dateDmy || role == ColumnRole::dateMdy) && !m_byHand.value(column) && m_sheet.dates.asked)
        m_roles[column] = m_sheet.dates.order;
    m_skippedLines = int(m_sheet.leftOut.size());
}

void ImportWizard::chooseDateOrder(ColumnRole order)
{
    if (m_step != mapColumns || isBusy() || m_sheet.dates.column < 0 ||
        (order != ColumnRole::dateDmy && order != ColumnRole::dateMdy))
        return;
    const qsizetype column = m_sheet.dates.column;
    readDates(m_sheet, column, order);
    // A date column reads in the order chosen.
    if (isDateRole(m_roles.value(column))) {
        m_roles[column] = order;
        m_settled[column] = true;
    }
    m_skippedLines = int(m_sheet.leftOut.size());
    m_error.clear();
    rebuild();
}

QString ImportWizard::leftOutHeading() const
{
    return QStringLiteral("Not sent: ") + counted(m_sheet.leftOut.size(), QStringLiteral("line")) +
           QStringLiteral(" of the file");
}

QStringList ImportWizard::leftOutLines() const
{
    // Titles and footers are a few lines; a file with thousands of lines of
    // another order names the first ones and counts the rest.
    constexpr qsizetype kShown = 20;
    const QString other =
        orderName(m_sheet.dates.order == ColumnRole::dateMdy ? ColumnRole::dateDmy : ColumnRole::dateMdy);
    QStringList out;
    for (qsizetype i = 0; i < std::min(m_sheet.leftOut.size(), kShown); ++i) {
        const LeftOutLine &line = m_sheet.leftOut.at(i);
        QString why;
        switch (line.why) {
        case LeftOutWhy::aboveData:
            why = m_sheet.headerless ? QStringLiteral("above the data") : QStringLiteral("above the header");
            break;
        case LeftOutWhy::headerAgain:
            why = QStringLiteral("a header again");
            break;
        case LeftOutWhy::notAPunch:
            why = QStringLiteral("not a punch");
            break;
        case LeftOutWhy::belowData:
            why = QStringLiteral("below the data");
            break;
        case LeftOutWhy::otherOrder:
            why = QStringLiteral("its date reads only ") + other;
            break;
        }
        out.append(QStringLiteral("Line %1: %2 (%3)").arg(grouped(line.line), elidedLine(m_sheet.lineText(line)), why));
    }
    if (m_sheet.leftOut.size() > kShown)
        out.append(QStringLiteral("and %1 more: lines %2 to %3")
                       .arg(grouped(m_sheet.leftOut.size() - kShown), grouped(m_sheet.leftOut.at(kShown).line),
                            grouped(m_sheet.leftOut.last().line)));
    return out;
}

void ImportWizard::chooseRole(int column, ColumnRole role)
{
    if (column < 0 || column >= m_roles.size())
        return;
    m_roles[column] = role;
    m_settled[column] = true;
    m_byHand[column] = true;
    m_error.clear();
    syncDates();
    if (m_step == mapColumns)
        rebuild();
}

} // namespace vuv::staff
