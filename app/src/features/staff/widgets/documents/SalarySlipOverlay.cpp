/*
 * Shows one payslip as a scaled sheet over a dimmed window and lets the user print it.
 * showSalarySlip() starts the fetch and pushes the overlay, which shows a spinner until load()
 * replaces it with either the sheet or an error card. relayout() is the one place that positions
 * things, so every change of content or size must end there; it also gives Column the rectangle
 * that decides which clicks close the overlay. Scrolling moves the whole column widget by a
 * clamped offset. Both load() and print() may resume after the overlay is gone, so they check a
 * QPointer before touching it.
 */
#include "features/staff/widgets/documents/SalarySlipOverlay.h"

#include "ui/PaintedText.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "documents/PdfFonts.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/PrintedNotice.h"
#include "features/staff/widgets/documents/SalarySlipPage.h"
#include "features/staff/widgets/documents/SalarySlipsPdf.h"
#include "platform/async/RunDetached.h"
#include "platform/services/HostServiceProviders.h"
#include "platform/services/Printing.h"
#include "state/ApiProviders.h"
#include "theme/Paint.h"
#include "theme/Typography.h"
#include "ui/AmbientLoop.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/StateCard.h"
#include "ui/VuvIcon.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace vuv::staff {

namespace {

constexpr int kSalarySlipOverlayPadding = 20;
constexpr int kBarHeight = 36;
constexpr int kSalarySlipOverlayBarGap = 12;
constexpr int kSpinner = 36;
constexpr int kSpinnerRoom = 40;
constexpr int kSalarySlipOverlayEnterMs = 300;
constexpr char32_t kPrintIcon = 0xE8AD;
constexpr char32_t kCloseIcon = 0xE5CD;
const QColor kSalarySlipOverlayInk(0x1B, 0x1A, 0x23);
// 60 %: at 55 % the white title over a light page read 4.4:1.
const QColor kBarrier(0x0E, 0x0C, 0x1A, 0x99);

QFont titleFont()
{
    return vuvText(14, {.weight = 700}).font();
}

QFont printLabelFont()
{
    return vuvText(13, {.weight = 700}).font();
}

// White, rounded, print glyph and label in ink.
class PrintButton final : public QAbstractButton
{
public:
    explicit PrintButton(QWidget *parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Print / PDF"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override
    {
        const qreal label = QFontMetricsF(printLabelFont()).horizontalAdvance(text());
        // Left padding 12, glyph 18, gap 6, the label and right padding 12. paintEvent() uses the
        // same numbers, so a change here has to be made there too. Rounding up keeps a fractional
        // label width from being cut.
        return {int(std::ceil(12 + 18 + 6 + label + 12)), kBarHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(shape, isDown() ? QColor(0xEC, 0xEA, 0xF4) : QColor(Qt::white));
        VuvIcon::paint(p, QRectF(12, (height() - 18) / 2.0, 18, 18), kPrintIcon, 18, kSalarySlipOverlayInk);
        p.setFont(printLabelFont());
        p.setPen(kSalarySlipOverlayInk);
        drawReportedText(p, QRectF(12 + 18 + 6, 0, width() - 36 - 12, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text());
        // The pale edge stands out on the dark barrier, not on the white
        // button: an ink ring inside it shows the focus on the white.
        if (hasFocus()) {
            p.strokePath(shape, QPen(QColor(0xC2, 0xB8, 0xFF), 2));
            QPainterPath inner;
            inner.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 7, 7);
            p.strokePath(inner, QPen(kSalarySlipOverlayInk, 2));
        }
    }
};

// A translucent white circle with a white close glyph.
class CloseButton final : public QAbstractButton
{
public:
    explicit CloseButton(QWidget *parent) : QAbstractButton(parent)
    {
        setAccessibleName(QStringLiteral("Close"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(kBarHeight, kBarHeight);
    }
    QSize sizeHint() const override { return {kBarHeight, kBarHeight}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(hasFocus() ? QPen(Qt::white, 2) : QPen(Qt::NoPen));
        p.setBrush(QColor(255, 255, 255, isDown() ? 82 : 46));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        VuvIcon::paint(p, QRectF(8, 8, 20, 20), kCloseIcon, 20, Qt::white);
    }
};

// A white arc turning on the ambient ticker: still while it cannot be seen.
class Spinner final : public QWidget
{
public:
    explicit Spinner(QWidget *parent)
        : QWidget(parent),
          // A wait must be seen to go on, reduced motion or not.
          m_turn(new AmbientLoop(this, {.period = std::chrono::milliseconds(1333), .stillUnderReducedMotion = false}))
    {
        setFixedSize(kSpinner, kSpinner);
        setAccessibleName(QStringLiteral("Loading"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::white, 4);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // drawArc() counts in sixteenths of a degree and anticlockwise, so the negative start
        // turns the arc clockwise: a value of 0.25 gives -1440, a quarter turn. The arc itself
        // spans 270 degrees.
        const int start = int(-m_turn->value() * 360 * 16);
        p.drawArc(QRectF(rect()).adjusted(3, 3, -3, -3), start, 270 * 16);
    }

private:
    AmbientLoop *m_turn;
};

} // namespace

// The content of the scroll area: as wide as the viewport, the column
// centred in it. A click outside the column is a click on the barrier.
class SlipOverlay::Column final : public QWidget
{
public:
    explicit Column(SlipOverlay *overlay) : QWidget(overlay), m_overlay(overlay) {}
    // Title bar and content together, in this widget's own coordinates; set by relayout(). Because
    // scrolling moves the widget itself, the rectangle stays valid at any offset.
    QRect column;
    // The x where the title must end, short of the buttons. It can fall left of the column's start
    // when space is tight, hence the qMax() in paintEvent().
    int titleRight = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(titleFont());
        p.setPen(Qt::white);
        const QRect title(column.left(), kSalarySlipOverlayPadding, qMax(0, titleRight - column.left()), kBarHeight);
        const QString text = QFontMetricsF(titleFont())
                                 .elidedText(QStringLiteral("Salary slip preview · A4"), Qt::ElideRight, title.width());
        drawReportedText(p, title, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && !column.contains(event->position().toPoint()) && m_overlay->m_route)
            m_overlay->m_route->close();
        // Accepted for clicks inside the column too. If one were passed on to the parent,
        // SlipOverlay::mousePressEvent() would take it for a click on the barrier and close the
        // slip.
        event->accept();
    }

private:
    SlipOverlay *m_overlay;
};

// The slip scaled to the column; enters once, growing from 0.92 as it fades in.
class SlipOverlay::Preview final : public QWidget
{
public:
    Preview(SalarySlipPage *page, AnimatedValue *enter, QWidget *parent) : QWidget(parent), m_page(page), m_enter(enter)
    {
        connect(enter, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    }
    // Sheet pixels to screen pixels, written by relayout() together with this widget's geometry;
    // the two have to match or the sheet is cut off or leaves a gap.
    qreal scale = 1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal t = std::clamp(m_enter->value(), 0.0, 1.0);
        const qreal grow = 0.92 + 0.08 * t;
        // Opacity is worked back from the growth and so equals t: halfway, the sheet is drawn at
        // 0.96 of its size and half opaque.
        const qreal opacity = std::clamp((grow - 0.92) / 0.08, 0.0, 1.0);
        if (opacity <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(opacity);
        // The growth is applied about the centre in widget coordinates, so it has to come before
        // the switch to sheet coordinates in the next line.
        scaleAbout(p, QRectF(rect()).center(), grow);
        p.scale(scale, scale);
        // The page stays hidden and serves only as a source to render from. DrawChildren alone
        // leaves out the window background.
        m_page->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }

private:
    SalarySlipPage *m_page;
    AnimatedValue *m_enter;
};

SlipOverlay::SlipOverlay(std::shared_ptr<const ApiClient> api, QCoro::Task<Payslip> fetch, Printing *printing,
                         QWidget *parent)
    : QWidget(parent), m_column(new Column(this)), m_print(new PrintButton(m_column)),
      m_close(new CloseButton(m_column)), m_spinner(new Spinner(m_column)),
      m_enter(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump)), m_printing(printing)
{
    setAccessibleName(QStringLiteral("Salary slip preview"));
    // Taller than the overlay on purpose: scrollBy() moves it through.
    m_column->setProperty("vuvScrolledByHand", true);
    // Nothing can be printed until a slip has loaded. It is hidden before the first relayout(),
    // which reserves room for the button unless it is hidden.
    m_print->hide();
    connect(m_print, &QAbstractButton::clicked, this, [this] { runDetached(this, print()); });
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_route)
            m_route->close();
    });
    // Places the spinner before loading starts; load() lays out again once it knows what to show.
    relayout();
    runDetached(this, load(std::move(api), std::move(fetch)));
}

SlipOverlay::~SlipOverlay() = default;

void SlipOverlay::setRoute(OverlayRoute *route)
{
    m_route = route;
}

bool SlipOverlay::isShown() const
{
    // False before setRoute() and again as soon as closing begins, even while the widget still
    // exists.
    return m_route && !m_route->isClosing();
}

QCoro::Task<void> SlipOverlay::load(std::shared_ptr<const ApiClient> api, QCoro::Task<Payslip> fetch)
{
    const QPointer<SlipOverlay> self(this);
    // The reference stays valid across the wait because `fetch` is a parameter and so lives in
    // this coroutine's frame. attempt() hands back a failure as a value, so both outcomes continue
    // below.
    auto awaitFetch = [&fetch] { return std::move(fetch); };
    Attempt<Payslip> fetched = co_await attempt(std::move(awaitFetch));
    const std::exception_ptr error = fetched.error;
    // The client was held until the request had ended; from here on this coroutine no longer needs
    // it.
    api.reset();
    // The overlay may have been destroyed while the request ran, so no member may be touched
    // before this check.
    if (!self)
        co_return;
    m_spinner->hide();
    if (error) {
        m_error = error;
        m_errorCard = StateCard::error(staffErrorText(error), QStringLiteral("Couldn't load the slip"), {}, m_column);
        m_errorCard->show();
    } else {
        m_slip = std::move(fetched.value);
        // The page has to exist before Preview, which keeps the bare pointer and renders from it,
        // and before relayout(), which reads its height.
        m_page = new SalarySlipPage(*m_slip, this);
        m_page->hide();
        m_preview = new Preview(m_page, m_enter, m_column);
        m_preview->show();
        m_print->show();
        m_enter->animateTo(1, kSalarySlipOverlayEnterMs, emphasizedDecelerate());
    }
    // Runs after the print button is shown or left hidden and the content is chosen, since the
    // layout depends on both.
    relayout();
}

void SlipOverlay::setFileDialogs(FileDialogs *dialogs)
{
    m_fileDialogs = dialogs;
}

QCoro::Task<void> SlipOverlay::print()
{
    if (!m_slip)
        co_return;
    const QPointer<SlipOverlay> self(this);
    // The slip and the printing pointer are copied into the coroutine's frame, so the job can go
    // on without the overlay. The references captured by `send` point at these copies.
    const Payslip slip = *m_slip;
    const QPointer<Printing> printing = m_printing;
    auto send = [&printing, &slip]() -> QCoro::Task<std::optional<PrintedTo>> {
        if (!printing)
            throw StateError(QStringLiteral("Printing is not available."));
        // Fonts that cannot be read fail here, before the dialog asks anything.
        PdfFonts::load();
        const QString name = QStringLiteral("Payslip_") + slip.employee.code + u'_' + slip.yearMonth + u".pdf"_qs;
        // Captures the slip by value, so the paint function does not depend on how long this
        // lambda or print() lives.
        const PaintDocument paint = [slip](QPagedPaintDevice &device) { paintSalarySlips(device, {slip}); };
        return printing->print(name, paint);
    };
    const Attempt<std::optional<PrintedTo>> sent = co_await attempt(std::move(send));
    // Once the overlay is closing or gone, the outcome is no longer announced, whether it
    // succeeded or failed.
    if (!self || !self->isShown())
        co_return;
    // There are three outcomes: an error is explained, a destination is named, and an empty
    // result, where nothing was sent, ends without a message.
    if (sent.error) {
        // Has to follow the same pattern as the name given to the print job above, so that a slip
        // saved after a failure carries the name the job had.
        const QString name = QStringLiteral("Payslip_") + slip.employee.code + u'_' + slip.yearMonth + u".pdf"_qs;
        showPrintFailed(
            self, sent.error, name, [slip] { return buildSlipsPdf({slip}); }, m_fileDialogs, printing);
    } else if (const std::optional<PrintedTo> &to = *sent.value) {
        showPrinted(self, *to,
                    to->name.isEmpty() ? QStringLiteral("Sent to printer · A4")
                                       : QStringLiteral("Sent to ") + to->name + QStringLiteral(" · A4"),
                    printing);
    }
}

qreal SlipOverlay::previewScale() const
{
    // Before a slip has loaded, and after a failed load, there is no preview: the scale then reads
    // 1 and previewRect() is empty.
    return m_preview ? m_preview->scale : 1;
}

QRect SlipOverlay::previewRect() const
{
    return m_preview ? m_preview->geometry() : QRect();
}

void SlipOverlay::resizeEvent(QResizeEvent *)
{
    relayout();
}

void SlipOverlay::mousePressEvent(QMouseEvent *event)
{
    // Below a short column: still the barrier.
    if (event->button() == Qt::LeftButton && m_route)
        m_route->close();
    event->accept();
}

void SlipOverlay::wheelEvent(QWheelEvent *event)
{
    // Turning the wheel down gives a negative delta and must increase the offset, hence the sign.
    // A usual notch of 120 scrolls 60 pixels.
    scrollBy(-event->angleDelta().y() / 2);
    event->accept();
}

void SlipOverlay::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        scrollBy(40);
        break;
    case Qt::Key_Up:
        scrollBy(-40);
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        // A page step keeps 80 pixels of the previous view: an overlay 800 high moves by 720.
        scrollBy(height() - 80);
        break;
    case Qt::Key_PageUp:
        scrollBy(-(height() - 80));
        break;
    default:
        // Other keys go to the base class, which leaves them unaccepted so that they can reach the
        // parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SlipOverlay::scrollBy(int dy)
{
    // A column 1200 high in an overlay of 800 can move by at most 400; one that fits has a limit
    // of 0 and stays at the top.
    const int limit = qMax(0, m_column->height() - height());
    m_offset = std::clamp(m_offset + dy, 0, limit);
    m_column->move(0, -m_offset);
}

void SlipOverlay::relayout()
{
    const int available = width();
    const int columnWidth = std::clamp(available - 2 * kSalarySlipOverlayPadding, minColumn, maxColumn);
    // Centres the column, but never closer than 20 pixels to the left edge: a column of 600 in a
    // width of 1000 starts at 200.
    const int left = qMax(kSalarySlipOverlayPadding, (available - columnWidth) / 2);

    const int closeLeft = left + columnWidth - kBarHeight;
    m_close->setGeometry(closeLeft, kSalarySlipOverlayPadding, kBarHeight, kBarHeight);
    int titleRight = closeLeft - 10;
    // isHidden() reports the button's own state. isVisible() would also be false while the overlay
    // itself is not yet on screen, and the button would then get no place.
    if (!m_print->isHidden()) {
        const int w = m_print->sizeHint().width();
        m_print->setGeometry(closeLeft - 10 - w, kSalarySlipOverlayPadding, w, kBarHeight);
        titleRight = m_print->x();
    }

    int y = kSalarySlipOverlayPadding + kBarHeight + kSalarySlipOverlayBarGap;
    if (m_preview) {
        // Shrinks the sheet to the column but never enlarges it: a column half as wide as the
        // sheet gives 0.5, a wider one gives 1.
        const qreal scale = qMin<qreal>(1, qreal(columnWidth) / SalarySlipPage::sheetWidth);
        m_preview->scale = scale;
        const QSize size(int(std::round(SalarySlipPage::sheetWidth * scale)),
                         int(std::round(m_page->height() * scale)));
        m_preview->setGeometry(left, y, size.width(), size.height());
        y += size.height();
    } else if (m_errorCard) {
        const int h = m_errorCard->hasHeightForWidth() ? m_errorCard->heightForWidth(columnWidth)
                                                       : m_errorCard->sizeHint().height();
        m_errorCard->setGeometry(left, y, columnWidth, h);
        y += h;
    } else {
        m_spinner->move(left + (columnWidth - kSpinner) / 2, y + kSpinnerRoom);
        // Room of 40 above and below the spinner makes 116 in all. With the bar ending at 68, the
        // content ends at 184 and the column widget is 204 high.
        y += kSpinner + 2 * kSpinnerRoom;
    }
    m_column->column = QRect(left, kSalarySlipOverlayPadding, columnWidth, y - kSalarySlipOverlayPadding);
    m_column->titleRight = titleRight - 8;
    m_column->resize(available, y + kSalarySlipOverlayPadding);
    // A step of zero clamps the old offset to the new height and moves the column accordingly.
    // Without it, a column that became shorter could stay scrolled past its end.
    scrollBy(0);
    m_column->update();
}

QCoro::Task<void> showSalarySlip(QWidget *context, ProviderContainer &container, QString employeeId, QString monthKey)
{
    const std::shared_ptr<const ApiClient> api = container.read(apiProvider);
    // Without a client or a widget to show it over, the call ends without opening anything.
    if (!api || !context)
        co_return;
    Printing *printing = container.read(printingProvider);
    // The task exists before the overlay does and is moved into it; the overlay waits for it in
    // load(), so the spinner covers whatever time the request still needs.
    QCoro::Task<Payslip> fetch = api->payslipFor(monthKey, employeeId);
    auto *overlay = new SlipOverlay(api, std::move(fetch), printing);
    overlay->setFileDialogs(container.read(fileDialogsProvider));
    OverlayRoute *route = OverlayHost::of(context)->push(overlay, OverlayRoute::Placement::fill, {}, 0,
                                                         OverlayEntry{.durationMs = 200, .startScale = 1});
    route->setScrimColor(kBarrier);
    // The overlay ignores attempts to close it until it knows its route, so this follows directly
    // after the push.
    overlay->setRoute(route);
    QCoro::Task<QVariant> closed = route->result();
    // The caller resumes only once the overlay has closed. `context` and `container` are used only
    // before this wait, so neither has to outlive it for this function's sake.
    co_await std::move(closed);
}

} // namespace vuv::staff
