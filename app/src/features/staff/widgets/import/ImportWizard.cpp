#include "features/staff/widgets/import/ImportWizard.h"

#include "Errors.h"
#include "documents/Files.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrIn.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/DashedOutline.h"
#include "ui/InlineError.h"
#include "ui/PopupMenu.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvPill.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff {

namespace {

constexpr char32_t kForward = 0xE5C8;
constexpr char32_t kImport = 0xF091;
constexpr char32_t kCheck = 0xE668;
constexpr char32_t kUploadFile = 0xE9FC;
constexpr char32_t kDocument = 0xE873;
constexpr char32_t kExpand = 0xE5CF;
constexpr char32_t kImportWizardDownload = 0xF090;
constexpr int kPreviewLimit = 50;
constexpr int kPreviewWidth = 700;

const QStringList kStepLabels{QStringLiteral("Upload"), QStringLiteral("Map columns"), QStringLiteral("Preview"),
                              QStringLiteral("Result")};

// The failure's own text where it has one (a file that cannot be read), else
// the staff console's sentence for it.
QString importWizardFailureText(std::exception_ptr error)
{
    if (const std::optional<VuvError> own = errorAs<VuvError>(error))
        return own->message();
    return staffErrorText(error);
}

VuvLabel *importWizardLabel(const QString &text, const TextStyle &style, QColor ColorRoles::*role = nullptr)
{
    auto *l = new VuvLabel(text, style);
    if (role)
        l->setColorRole(role);
    return l;
}

VuvLabel *coloured(const QString &text, TextStyle style, const QColor &color)
{
    style.color = color;
    return new VuvLabel(text, style);
}

std::optional<QDate> dayOf(const QString &text)
{
    if (text.size() != 10)
        return std::nullopt;
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional(d) : std::nullopt;
}

PillLook importWizardStatusLook(const QString &status)
{
    const ColorRoles &c = theme().colors();
    const VuvColors &v = theme().vuv();
    if (status == u"matched") {
        const StateColors &s = v.status(TaskStatus::completed);
        return {QStringLiteral("Matched"), s.fill, s.fg, kCheck, true};
    }
    if (status == u"no_out") {
        const StateColors &s = v.attendance(AttendanceCode::halfDay);
        return {QStringLiteral("No out punch"), s.fill, s.fg, char32_t(0xEFD6), true};
    }
    if (status == u"locked")
        return {QStringLiteral("Month locked"), c.surfaceContainerHigh, c.onSurfaceVariant, char32_t(0xE899), true};
    if (status == u"invalid")
        return {QStringLiteral("Invalid"), c.errorContainer, c.onErrorContainer, char32_t(0xF8B6), true};
    const StateColors &s = v.status(TaskStatus::delayed);
    return {QStringLiteral("Unmatched"), s.fill, s.fg, char32_t(0xE8FD), true, std::nullopt, true};
}

} // namespace

// --- Step indicator ------------------------------------------------------------------

ImportStepper::ImportStepper(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ImportStepper::setStep(int step)
{
    m_step = step;
    update();
}

bool ImportStepper::isCompact() const
{
    return window()->width() < compactBelow;
}

void ImportStepper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The compact form follows the window, not this row.
    if (m_watched != window()) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window();
        m_watched->installEventFilter(this);
    }
}

bool ImportStepper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        update();
    return QWidget::eventFilter(watched, event);
}

void ImportStepper::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    const StateColors &done = theme().vuv().status(TaskStatus::completed);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool compact = isCompact();
    const qreal segment = width() / 4.0;
    const QFont labelFont = vuvText(13.5, {.weight = 700}).font();
    const QFont numberFont = vuvText(12.5, {.weight = 800}).font();
    for (int i = 0; i < 4; ++i) {
        const int number = i + 1;
        const qreal x = i * segment;
        const QRectF circle(x, 0, 28, 28);
        const bool isDone = number < m_step;
        const bool current = number == m_step;
        p.setPen(Qt::NoPen);
        p.setBrush(isDone ? done.strong : current ? c.primary : c.surfaceContainer);
        p.drawEllipse(circle);
        if (isDone) {
            VuvIcon::paint(p, circle.adjusted(6, 6, -6, -6), kCheck, 16, Qt::white);
        } else {
            p.setFont(numberFont);
            p.setPen(current ? c.onPrimary : c.onSurfaceVariant);
            p.drawText(circle, Qt::AlignCenter, QString::number(number));
        }
        qreal lineStart = x + 28 + 8;
        if (!compact || current) {
            p.setFont(labelFont);
            p.setPen(number > m_step ? c.outline : c.onSurface);
            const qreal room = segment - 28 - 8 - (number < 4 ? 24 : 0);
            const QFontMetricsF fm(labelFont);
            const QString text = fm.elidedText(kStepLabels[i], Qt::ElideRight, std::max<qreal>(0, room));
            p.drawText(QRectF(lineStart, 0, room, 28), Qt::AlignVCenter | Qt::AlignLeft, text);
            lineStart += fm.horizontalAdvance(text) + (text.isEmpty() ? 0 : 10);
        }
        if (number < 4) {
            const qreal end = x + segment - 8;
            if (end > lineStart) {
                p.setPen(Qt::NoPen);
                p.setBrush(isDone ? done.strong : c.surfaceContainer);
                p.drawRoundedRect(QRectF(lineStart, 13, end - lineStart, 2), 1, 1);
            }
        }
    }
}

// --- Upload zone -------------------------------------------------------------------------

class UploadZone : public Pressable
{
public:
    explicit UploadZone(ImportWizard *wizard) : m_wizard(wizard)
    {
        followTheme(this);
        setFixedHeight(220);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Choose the biometric CSV"));
        const ColorRoles &c = theme().colors();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(10);
        column->addStretch(1);
        column->addWidget(new IconTile(kUploadFile, c.primaryContainer, c.primary, 64, 20, 32), 0, Qt::AlignHCenter);
        column->addWidget(importWizardLabel(QStringLiteral("Choose the biometric CSV"), vuvText(16, {.weight = 800})),
                          0, Qt::AlignHCenter);
        auto *hint =
            importWizardLabel(QString::fromUtf8("Click to browse \u00b7 eSSL, ZKTeco and Realtime exports work"),
                              vuvText(13), &ColorRoles::onSurfaceVariant);
        hint->setAlignment(Qt::AlignHCenter);
        hint->setWordWrap(true);
        column->addWidget(hint);
        column->addStretch(1);
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        const HrTones tones = HrTonesX::hr();
        const bool hot = isHovered();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath area;
        area.addRoundedRect(QRectF(rect()), 20, 20);
        p.fillPath(area, hot ? tones.selected : c.surface);
        // 2 px wide, 6 px dashes with 4 px gaps.
        QPainterPath border;
        border.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 20, 20);
        strokeDashed(p, border, QPen(hot ? c.primary : tones.selectedOutline, 2, Qt::SolidLine, Qt::FlatCap), 6, 10);
    }
    void interactionUpdated() override
    {
        m_wizard->setHovering(isHovered());
        update();
    }

private:
    ImportWizard *m_wizard;
};

// --- Role select ---------------------------------------------------------------------------

namespace {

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
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(font).elidedText(vuv::label(m_role), Qt::ElideRight, text.width()));
        VuvIcon::paint(p, QRectF(width() - 30, (height() - 18) / 2.0, 18, 18), kExpand, 18, c.onSurfaceVariant);
    }
    void interactionUpdated() override { update(); }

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

// A coloured figure over its caption.
QWidget *countTile(qint64 value, const QString &caption, const QColor &fill, const QColor &fg)
{
    class Tile : public QWidget
    {
    public:
        explicit Tile(QColor fill) : m_fill(std::move(fill)) {}

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(m_fill);
            p.drawRoundedRect(QRectF(rect()), 14, 14);
        }

    private:
        QColor m_fill;
    };
    auto *tile = new Tile(fill);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(2);
    column->addWidget(coloured(QString::number(value), vuvText(22, {.weight = 800, .tabularFigures = true}), fg));
    auto *text = coloured(caption, vuvText(12.5, {.weight = 600}), fg);
    text->setWordWrap(true);
    column->addWidget(text);
    return tile;
}

// Lays its content out at least 700 wide, scrolling sideways when narrower.
class Sideways : public QScrollArea
{
public:
    explicit Sideways(QWidget *content)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The card's rounded corners show the page behind, not the view's base colour.
        QPalette clear = palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        clear.setColor(QPalette::Window, Qt::transparent);
        setPalette(clear);
        viewport()->setPalette(clear);
        viewport()->setAutoFillBackground(false);
        content->setMinimumWidth(kPreviewWidth);
        setWidget(content);
        content->installEventFilter(this);
        fit();
    }

protected:
    // The rows settle their heights once polished; the view follows them.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            fit();
        return QScrollArea::eventFilter(watched, event);
    }
    void showEvent(QShowEvent *event) override
    {
        QScrollArea::showEvent(event);
        fit();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        fit();
    }

private:
    void fit()
    {
        const int bar = width() < kPreviewWidth ? horizontalScrollBar()->sizeHint().height() : 0;
        const int h = widget()->heightForWidth(std::max(width(), kPreviewWidth));
        setFixedHeight((h > 0 ? h : widget()->sizeHint().height()) + bar);
    }
};

// The result's tick: a ring of the done fill around the strong circle.
class SuccessMark : public QWidget
{
public:
    SuccessMark() { setFixedSize(92, 92); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const StateColors &done = theme().vuv().status(TaskStatus::completed);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(done.fill);
        p.drawEllipse(QRectF(0, 0, 92, 92));
        p.setBrush(done.strong);
        p.drawEllipse(QRectF(10, 10, 72, 72));
        VuvIcon::paint(p, QRectF(26, 26, 40, 40), kCheck, 40, Qt::white);
    }
};

QHBoxLayout *importWizardRow(int spacing = 8)
{
    auto *r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    return r;
}

} // namespace

// --- The wizard ------------------------------------------------------------------------------

ImportWizard::ImportWizard(QWidget *parent) : Screen(nullptr, parent)
{
    setErrorText(&staffErrorText);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    m_stepper = new ImportStepper;
    column->addWidget(m_stepper);
    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodySlot);
    m_errorLine = new InlineError;
    column->addWidget(m_errorLine);

    m_buttonRow = new QWidget;
    auto *buttons = importWizardRow();
    m_buttonRow->setLayout(buttons);
    buttons->addStretch(1);
    m_back = new VuvButton(QStringLiteral("Back"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_back->setOnPressed([this] { back(); });
    m_next = new VuvButton(QStringLiteral("Continue"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_next->setOnPressed([this] { next(); });
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    column->addWidget(m_buttonRow);

    m_footnote = importWizardLabel(
        QStringLiteral("Rows are matched on the biometric ID set in each profile, or the employee ID."), vuvText(12.5),
        &ColorRoles::onSurfaceVariant);
    m_footnote->setWordWrap(true);
    column->addWidget(m_footnote);

    m_card = new HrCard(content, QMargins(20, 20, 20, 20));
    outer->addWidget(m_card);
    outer->addStretch(1);
    rebuild();
    attachWhenReady();
}

void ImportWizard::setError(const QString &text)
{
    m_error = text;
    m_errorLine->setMessage(text);
    m_errorLine->setVisible(!text.isEmpty());
}

void ImportWizard::showError(const QString &text)
{
    setError(text);
}

void ImportWizard::busyChanged(bool)
{
    updateButtons();
}

void ImportWizard::setHovering(bool hovering)
{
    m_hovering = hovering;
}

void ImportWizard::updateButtons()
{
    m_buttonRow->setVisible(m_step == mapColumns || m_step == preview);
    m_footnote->setVisible(m_step == upload);
    m_back->setEnabled(!isBusy());
    if (m_step == preview) {
        const qint64 n = m_dryRun ? m_dryRun->matched : 0;
        m_next->setLabel(QStringLiteral("Import %1 rows").arg(n));
        m_next->setIcon(kImport);
        m_next->setEnabled(n != 0);
    } else {
        m_next->setLabel(QStringLiteral("Continue"));
        m_next->setIcon(kForward);
        m_next->setEnabled(true);
    }
}

void ImportWizard::rebuild()
{
    m_zone = nullptr;
    m_selects.clear();
    m_download = m_another = m_attendance = nullptr;
    m_previewRows = 0;
    if (m_body) {
        // Later: the press that led here may still be running inside it.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    switch (m_step) {
    case upload:
        m_body = uploadStep();
        break;
    case mapColumns:
        m_body = mappingStep();
        break;
    case preview:
        m_body = previewStep();
        break;
    default:
        m_body = resultStep();
        break;
    }
    m_bodySlot->addWidget(m_body);
    m_body->show();
    m_stepper->setStep(m_step);
    setError(m_error);
    updateButtons();
}

QWidget *ImportWizard::uploadStep()
{
    auto *zone = new UploadZone(this);
    zone->setOnPressed([this] { pick(); });
    m_zone = zone;
    return zone;
}

QWidget *ImportWizard::mappingStep()
{
    const ColorRoles &c = theme().colors();
    const HrTones tones = HrTonesX::hr();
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
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(14, 10, 14, 10);
    stripRow->setSpacing(8);
    auto *icon = new VuvIcon(kDocument, 20);
    icon->setColor(theme().vuv().status(TaskStatus::completed).fg);
    stripRow->addWidget(icon);
    auto *fileLine = new QHBoxLayout;
    fileLine->setSpacing(0);
    auto *name = importWizardLabel(m_fileName, vuvText(13.5, {.weight = 800}));
    fileLine->addWidget(name);
    fileLine->addWidget(importWizardLabel(QString::fromUtf8(" \u00b7 ") + plural(m_rows.size(), QStringLiteral("row")) +
                                              QString::fromUtf8(" \u00b7 ") +
                                              plural(m_header.size(), QStringLiteral("column")),
                                          vuvText(13.5)));
    stripRow->addLayout(fileLine);
    stripRow->addStretch(1);
    const auto guessed = std::count(m_settled.begin(), m_settled.end(), true);
    auto *guess = importWizardLabel(QStringLiteral("We guessed %1 of %2 columns").arg(guessed).arg(m_header.size()),
                                    vuvText(12.5), &ColorRoles::onSurfaceVariant);
    guess->setObjectName(QStringLiteral("guessed"));
    stripRow->addWidget(guess);
    column->addWidget(strip);

    const QList<HrCol> cols{{QStringLiteral("CSV column"), std::nullopt, 1.0},
                            {QStringLiteral("Sample"), std::nullopt, 1.2},
                            {QString(), 40.0},
                            {QStringLiteral("Maps to"), std::nullopt, 1.4}};
    auto *table = new QWidget;
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new HrTableHeader(cols));
    const QStringList first = m_rows.value(0);
    for (int i = 0; i < m_header.size(); ++i) {
        auto *title = importWizardLabel(columnTitle(m_header, i), vuvText(13, {.mono = true}));
        auto *sample = importWizardLabel(first.value(i), vuvText(13, {.mono = true}), &ColorRoles::onSurfaceVariant);
        sample->setMinimumWidth(0);
        auto *arrow = new VuvIcon(kForward, 18);
        arrow->setColor(c.outline);
        auto *select =
            new RoleSelect(m_roles.value(i), m_settled.value(i), [this, i](ColumnRole role) { chooseRole(i, role); });
        m_selects.append(select);
        auto *line = new HrTableRow(cols, {title, sample, arrow, select});
        // The select is the tallest cell; the row keeps room for it and its padding.
        line->setMinimumHeight(58);
        rows->addWidget(line);
    }
    Q_UNUSED(tones);
    column->addWidget(new Sideways(new HrCard(table, QMargins(0, 0, 0, 0))));
    return box;
}

QWidget *ImportWizard::previewStep()
{
    const ColorRoles &c = theme().colors();
    const VuvColors &v = theme().vuv();
    const HrTones tones = HrTonesX::hr();
    const PunchImportResult r = m_dryRun.value_or(PunchImportResult{});
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *tiles = importWizardRow(12);
    const StateColors &done = v.status(TaskStatus::completed);
    const StateColors &late = v.status(TaskStatus::delayed);
    tiles->addWidget(countTile(r.read, QStringLiteral("rows read"), tones.inputFill, c.onSurface), 1);
    tiles->addWidget(countTile(r.matched,
                               QStringLiteral("matched to ") + plural(r.matchedEmployees, QStringLiteral("employee")),
                               done.fill, done.fg),
                     1);
    tiles->addWidget(countTile(r.unmatched + r.skipped,
                               QString::fromUtf8("unmatched \u00b7 unknown IDs") +
                                   (r.skipped >= 1 ? QStringLiteral(" or bad dates") : QString()),
                               late.fill, late.fg),
                     1);
    column->addLayout(tiles);

    const QList<HrCol> cols{{QStringLiteral("CSV ID"), 120.0}, {QStringLiteral("Employee"), std::nullopt, 1.4},
                            {QStringLiteral("Date"), 110.0},   {QStringLiteral("In"), 90.0},
                            {QStringLiteral("Out"), 90.0},     {QStringLiteral("Status"), 140.0}};
    auto *table = new QWidget;
    auto *rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addWidget(new HrTableHeader(cols));
    const QColor tint = theme().isDark() ? tones.dirty : QColor::fromRgba(0xFFFFFBF7);
    const QString dash(QChar(0x2014));
    const int shown = int(std::min<qsizetype>(r.rows.size(), kPreviewLimit));
    for (int i = 0; i < shown; ++i) {
        const PunchRowResult &pr = r.rows.at(i);
        auto *id = importWizardLabel(pr.id, vuvText(13, {.mono = true}));
        VuvLabel *who = pr.employee ? importWizardLabel(pr.employee->name, vuvText(13.5, {.weight = 700}))
                                    : coloured(pr.status == u"invalid" ? QStringLiteral("Unreadable row")
                                                                       : QStringLiteral("Unknown ID"),
                                               vuvText(13.5, {.weight = 700}), late.fg);
        who->setMinimumWidth(0);
        QString date;
        if (pr.date)
            date = dayOf(*pr.date) ? dayMonth(*dayOf(*pr.date)) : *pr.date;
        auto *day = importWizardLabel(date, vuvText(13));
        auto *in = importWizardLabel(pr.inTime.value_or(dash), vuvText(13, {.mono = true}));
        auto *out = importWizardLabel(pr.outTime.value_or(dash), vuvText(13, {.mono = true}));
        auto *pill = new VuvPill(importWizardStatusLook(pr.status), PillSize::list);
        auto *line = new HrTableRow(cols, {id, who, day, in, out, pill});
        if (pr.status == u"unmatched" || pr.status == u"invalid")
            line->setBackground(tint);
        rows->addWidget(line);
    }
    m_previewRows = shown;
    auto *card = new HrCard(table, QMargins(0, 0, 0, 0));
    column->addWidget(new Sideways(card));
    if (r.rows.size() > kPreviewLimit) {
        auto *more = importWizardLabel(QStringLiteral("Showing the first %1 of %2 rows.").arg(shown).arg(r.read),
                                       vuvText(12.5), &ColorRoles::onSurfaceVariant);
        more->setObjectName(QStringLiteral("moreRows"));
        column->addWidget(more);
    }
    return box;
}

QString ImportWizard::resultSentence() const
{
    const PunchImportResult r = m_imported.value_or(PunchImportResult{});
    QString text =
        QStringLiteral("In and out times") + importedRange(m_sent) + QStringLiteral(" are filled in Daily attendance.");
    const qint64 skipped = r.unmatched + r.skipped;
    if (skipped > 0)
        text += QLatin1Char(' ') + plural(skipped, QStringLiteral("row was"), QStringLiteral("rows were")) +
                QStringLiteral(" skipped because their IDs or dates don't match.");
    return text;
}

QWidget *ImportWizard::resultStep()
{
    const PunchImportResult r = m_imported.value_or(PunchImportResult{});
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    column->addWidget(new SuccessMark, 0, Qt::AlignHCenter);
    auto *title = importWizardLabel(plural(r.matched, QStringLiteral("punch"), QStringLiteral("punches")) +
                                        QStringLiteral(" imported"),
                                    vuvText(20, {.weight = 800}));
    title->setObjectName(QStringLiteral("resultTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *sentence = importWizardLabel(resultSentence(), vuvText(13.5, {.line = 20}), &ColorRoles::onSurfaceVariant);
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignHCenter);
    sentence->setMaximumWidth(520);
    column->addWidget(sentence, 0, Qt::AlignHCenter);

    auto *buttons = importWizardRow(8);
    buttons->addStretch(1);
    if (r.unmatched + r.skipped > 0) {
        m_download =
            new VuvButton(QStringLiteral("Download skipped rows"), VuvButtonVariant::secondary, VuvButtonSize::small);
        m_download->setIcon(kImportWizardDownload);
        m_download->setOnPressed([this] { downloadSkipped(); });
        buttons->addWidget(m_download);
    }
    m_another = new VuvButton(QStringLiteral("Import another file"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_another->setOnPressed([this] { restart(); });
    buttons->addWidget(m_another);
    m_attendance = new VuvButton(QStringLiteral("Open attendance"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_attendance->setIcon(kForward);
    m_attendance->setOnPressed([this] { go(QStringLiteral("/hr/attendance")); });
    buttons->addWidget(m_attendance);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return new HrIn(box, 0, 400, cubicEasing(0.3, 1.4, 0.5, 1.0));
}

// --- Actions -----------------------------------------------------------------------------------

void ImportWizard::pick()
{
    if (m_step == upload)
        runDetached(this, picking());
}

QCoro::Task<void> ImportWizard::picking()
{
    setError({});
    QPointer<ImportWizard> self(this);
    FileDialogs *dialogs = container() ? container()->read(fileDialogsProvider) : nullptr;
    if (!dialogs) {
        setError(QStringLiteral("Choosing files is not available here."));
        co_return;
    }
    auto choosing = attempt([dialogs] {
        return pickFile(*dialogs, {QStringLiteral("csv"), QStringLiteral("txt")}, QStringLiteral("CSV"));
    });
    const Attempt<std::optional<PickedFile>> picked = co_await std::move(choosing);
    if (!self)
        co_return;
    if (picked.error) {
        setError(QStringLiteral("Couldn't read that file: ") + importWizardFailureText(picked.error));
        co_return;
    }
    const std::optional<PickedFile> &file = *picked.value;
    if (!file)
        co_return;
    // Malformed UTF-8 becomes replacement characters rather than a refusal.
    load(file->name, QString::fromUtf8(file->bytes));
}

void ImportWizard::load(const QString &name, const QString &text)
{
    std::optional<PunchSheet> sheet = punchSheet(text);
    if (!sheet) {
        setError(QStringLiteral("That file has no data rows."));
        return;
    }
    QList<ColumnRole> roles;
    QList<bool> settled;
    const QStringList first = sheet->rows.first();
    for (int i = 0; i < sheet->header.size(); ++i) {
        const std::optional<ColumnRole> guess = guessRole(sheet->header.at(i), first.value(i));
        roles.append(guess.value_or(ColumnRole::ignore));
        settled.append(guess.has_value());
    }
    m_fileName = name;
    m_header = sheet->header;
    m_rows = std::move(sheet->rows);
    m_roles = roles;
    m_settled = settled;
    m_step = mapColumns;
    m_dryRun.reset();
    m_imported.reset();
    rebuild();
}

void ImportWizard::chooseRole(int column, ColumnRole role)
{
    if (column < 0 || column >= m_roles.size())
        return;
    m_roles[column] = role;
    m_settled[column] = true;
    m_error.clear();
    if (m_step == mapColumns)
        rebuild();
}

void ImportWizard::back()
{
    if (isBusy() || (m_step != mapColumns && m_step != preview))
        return;
    m_step = m_step == preview ? mapColumns : upload;
    m_error.clear();
    rebuild();
}

void ImportWizard::next()
{
    if (isBusy())
        return;
    if (m_step == mapColumns)
        runDetached(this, dryRun());
    else if (m_step == preview && m_dryRun && m_dryRun->matched != 0)
        runDetached(this, apply());
}

QCoro::Task<void> ImportWizard::dryRun()
{
    if (const QString problem = mappingProblem(m_roles); !problem.isEmpty()) {
        setError(problem);
        co_return;
    }
    std::shared_ptr<const ApiClient> api = container() ? container()->read(apiProvider) : nullptr;
    if (!api)
        co_return;
    setError({});
    m_sent = punchesFrom(m_rows, m_roles);
    QJsonArray body;
    for (const PunchRecord &r : std::as_const(m_sent))
        body.append(r.toJson());
    auto work = [api, body]() -> QCoro::Task<PunchImportResult> {
        auto asking = api->importPunches(body, true);
        co_return co_await std::move(asking);
    };
    auto running = actFor<PunchImportResult>(std::move(work), {.button = m_next});
    std::optional<PunchImportResult> answer = co_await std::move(running);
    // Nothing is touched when the call failed (its text is shown) or the wizard went.
    if (!answer)
        co_return;
    m_dryRun = std::move(answer);
    m_step = preview;
    rebuild();
}

QCoro::Task<void> ImportWizard::apply()
{
    std::shared_ptr<const ApiClient> api = container() ? container()->read(apiProvider) : nullptr;
    if (!api)
        co_return;
    setError({});
    // Exactly what the preview showed: the records are not built again.
    QJsonArray body;
    for (const PunchRecord &r : std::as_const(m_sent))
        body.append(r.toJson());
    auto work = [api, body]() -> QCoro::Task<PunchImportResult> {
        auto importing = api->importPunches(body, false);
        co_return co_await std::move(importing);
    };
    auto running = actFor<PunchImportResult>(std::move(work), {.button = m_next});
    std::optional<PunchImportResult> answer = co_await std::move(running);
    if (!answer)
        co_return;
    if (ProviderContainer *c = container())
        c->invalidate(hrDashboardProvider);
    m_imported = std::move(answer);
    m_step = result;
    rebuild();
}

void ImportWizard::restart()
{
    m_step = upload;
    m_fileName.clear();
    m_dryRun.reset();
    m_imported.reset();
    m_error.clear();
    rebuild();
}

void ImportWizard::downloadSkipped()
{
    if (m_imported || m_dryRun)
        runDetached(this, savingSkipped());
}

QCoro::Task<void> ImportWizard::savingSkipped()
{
    QPointer<ImportWizard> self(this);
    FileDialogs *dialogs = container() ? container()->read(fileDialogsProvider) : nullptr;
    if (!dialogs) {
        toast(this, QStringLiteral("Saving files is not available here."), true);
        co_return;
    }
    const QByteArray bytes = skippedRowsCsv(m_imported ? *m_imported : *m_dryRun);
    const QString name = QStringLiteral("skipped_rows.csv");
    auto saving = attempt([dialogs, bytes, name] {
        return saveBytes(*dialogs, bytes, {QStringLiteral("csv")}, QStringLiteral("CSV"), QStringLiteral("text/csv"),
                         name);
    });
    const Attempt<bool> saved = co_await std::move(saving);
    if (!self)
        co_return;
    if (saved.error)
        toast(this, QStringLiteral("Couldn't save: ") + importWizardFailureText(saved.error), true);
    else if (*saved.value)
        toast(this, QStringLiteral("Saved ") + name);
}

} // namespace vuv::staff
