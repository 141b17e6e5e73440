/*
 * Shows one month's slip and exports it as PDF. The month key decides which provider watchMonth()
 * watches; each delivery lands in m_value, and refresh() derives the body and the visibility of
 * the share icon and foot buttons from m_month and m_value. setBody() is the one place that swaps
 * the body, and m_shows records what it put there so that refresh() can leave a fitting body in
 * place. Exporting runs beside this as a coroutine guarded by m_exporting, working on its own copy
 * of the slip.
 */
#include "features/employee/payslips/PayslipDetailScreen.h"

#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "features/employee/documents/EmployeeFiles.h"
#include "features/employee/documents/PayslipPdf.h"
#include "features/employee/documents/PayslipText.h"
#include "features/employee/payslips/SlipBody.h"
#include "features/employee/providers/PayslipProviders.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/PushedBar.h"
#include "features/employee/widgets/RefreshShortcuts.h"
#include "features/employee/widgets/StickyBar.h"
#include "platform/async/RunDetached.h"
#include "platform/services/HostServiceProviders.h"
#include "router/RouteArgs.h"
#include "theme/Theme.h"
#include "ui/DelayedReveal.h"
#include "ui/EmptyState.h"
#include "ui/Skeleton.h"
#include "ui/Snack.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/PageFrame.h"
#include "widgets/ScrollingPage.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>

namespace vuv::employee {

namespace {

// The two buttons at the foot side by side, 14 : 10 while that leaves both
// labels whole; one over the other where even their own widths do not fit
// (a phone's width at a larger desktop text).
class ButtonPair : public QWidget
{
public:
    ButtonPair(QWidget *first, QWidget *second) : m_first(first), m_second(second)
    {
        m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(8);
        m_row->addWidget(first, 14);
        // With room to spare the stretch decides: at 248 px, 240 are left after the spacing and
        // split 140 to 100. The minimum widths from followLabels() override the ratio where a
        // label needs more.
        m_row->addWidget(second, 10);
        followLabels();
        connect(&theme(), &Theme::changed, this, [this] {
            followLabels();
            place();
        });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    void followLabels()
    {
        // The old minimum is cleared first so that it has no part in the new hint, and a smaller
        // text can shrink the button again.
        m_first->setMinimumWidth(0);
        m_second->setMinimumWidth(0);
        m_first->setMinimumWidth(m_first->sizeHint().width());
        m_second->setMinimumWidth(m_second->sizeHint().width());
    }
    void place()
    {
        // Minimum widths of 180 and 100 need 288 px with the spacing: at 288 the buttons stand
        // side by side, at 287 they stack.
        const bool stacked = m_first->minimumWidth() + m_row->spacing() + m_second->minimumWidth() > width();
        const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        if (m_row->direction() != direction)
            m_row->setDirection(direction);
    }
    // Side by side, the pair asks for room for both; stacked, for the wider.
    QSize minimumSizeHint() const override
    {
        // The wider button's width in both directions. Asking for the sum would keep a parent
        // layout from getting narrow enough for place() to stack the two.
        return {std::max(m_first->minimumWidth(), m_second->minimumWidth()), QWidget::minimumSizeHint().height()};
    }

    QWidget *m_first;
    QWidget *m_second;
    QBoxLayout *m_row;
};

constexpr int kPayslipDetailScreenMaxWidth = 640;
constexpr char32_t kPayslipDetailScreenShareIcon = 0xE6B8;
const QString kPdf = QStringLiteral("application/pdf");

// A widget 16 px from the body's edges, at the top.
QWidget *padded(QWidget *child)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(child);
    layout->addStretch(1);
    return box;
}

QWidget *payslipDetailScreenPlaceholders()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (const int height : {150, 110, 260})
        layout->addWidget(new Skeleton(std::nullopt, height, 20));
    return padded(new DelayedReveal(column));
}

} // namespace

PayslipDetailScreen::PayslipDetailScreen(const QString &monthKey, ProviderContainer *container)
    : Screen(container), m_month(monthKey)
{
    m_bar = new PushedBar(monthTitle(monthKey), [this] { goBack(); });
    m_shareIcon =
        new VuvIconButton(kPayslipDetailScreenShareIcon, QStringLiteral("Share"), VuvIconButtonStyle::standard, 44, 22);
    m_shareIcon->setOnPressed([this] { runDetached(this, exportSlip(true)); });
    // The same share as the button at the foot; the bar's says what it shares.
    m_shareIcon->setAccessibleName(QStringLiteral("Share payslip for ") + monthTitle(monthKey));
    m_bar->addAction(m_shareIcon);

    m_download = new VuvButton(QStringLiteral("Download PDF"), VuvButtonVariant::primary, VuvButtonSize::large);
    m_download->setIcon(icons::download);
    m_download->setExpand(true);
    m_download->setOnPressed([this] { runDetached(this, exportSlip(false)); });
    m_share = new VuvButton(QStringLiteral("Share"), VuvButtonVariant::secondary, VuvButtonSize::large);
    m_share->setIcon(kPayslipDetailScreenShareIcon);
    m_share->setExpand(true);
    m_share->setOnPressed([this] { runDetached(this, exportSlip(true)); });
    // Made after the labels and icons are set, because ButtonPair measures both buttons in its
    // constructor.
    auto *buttons = new ButtonPair(m_download, m_share);
    m_sticky = new StickyBar(buttons, kPayslipDetailScreenMaxWidth);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    m_bodyHolder = new QVBoxLayout;
    m_bodyHolder->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_bodyHolder, 1);
    outer->addWidget(m_sticky);
    addRefreshShortcuts(this, [this] { reload(); });
    // Gives the screen a body before any value arrives: the placeholders, or the invalid-month
    // text. Needs all the widgets above.
    refresh();
    attachWhenReady();
}

void PayslipDetailScreen::setRouteArgs(const RouteMatch &match)
{
    setMonth(routeargs::monthKey(match));
}

void PayslipDetailScreen::setMonth(const QString &monthKey)
{
    if (monthKey == m_month)
        return;
    m_month = monthKey;
    m_bar->setTitle(monthTitle(monthKey));
    // The old month's value must go, or refresh() would show its slip under the new title.
    m_value = {};
    if (isAttached())
        watchMonth();
    // Needed even after watchMonth(): for a key that is not a month, or without a container, no
    // watch calls back.
    refresh();
}

void PayslipDetailScreen::attached(ProviderContainer &)
{
    watchMonth();
}

void PayslipDetailScreen::watchMonth()
{
    // Closed before the checks, so that moving to an invalid month also stops the old month's
    // values from reaching m_value.
    m_sub.close();
    // A key that is not a month is never asked for.
    if (!parseMonth(m_month) || !container())
        return;
    m_sub = container()->watch(this, myPayslipProvider(m_month), [this](const AsyncValue<Payslip> &value) {
        m_value = value;
        refresh();
    });
}

void PayslipDetailScreen::reload()
{
    if (ProviderContainer *c = container(); c && parseMonth(m_month))
        c->invalidate(myPayslipProvider(m_month));
}

SlipBody *PayslipDetailScreen::slipBody() const
{
    // The slip sits deep inside the scrolling page, so it is searched for below the body widget.
    return m_shows == Shows::slip && m_bodyWidget ? m_bodyWidget->findChild<SlipBody *>() : nullptr;
}

void PayslipDetailScreen::setBody(QWidget *widget, Shows shows)
{
    // The old body can be the error card whose retry button is still handling its press, so it is
    // deleted later, not at once.
    if (m_bodyWidget) {
        m_bodyHolder->removeWidget(m_bodyWidget);
        m_bodyWidget->deleteLater();
    }
    m_bodyWidget = widget;
    // Set before the alignment below, because slipBody() reads both members.
    m_shows = shows;
    m_bodyHolder->addWidget(widget);
    // The bar's back button and share icon stand on the edges of what the
    // body shows: the slip's cards, or what stands 16 px in.
    if (SlipBody *slip = slipBody())
        m_bar->alignWith(slip);
    else if (QLayout *padding = widget->layout(); padding && padding->count() > 0)
        m_bar->alignWith(padding->itemAt(0)->widget());
    else
        m_bar->alignWith(nullptr);
}

void PayslipDetailScreen::refresh()
{
    const bool hasSlip = parseMonth(m_month) && m_value.hasValue();
    m_shareIcon->setVisible(hasSlip);
    m_sticky->setVisible(hasSlip);

    if (!parseMonth(m_month)) {
        if (m_shows != Shows::invalidMonth || !m_bodyWidget)
            setBody(padded(new EmptyState(QStringLiteral("That month doesn't look right"),
                                          QStringLiteral("Open a slip from the Payslips tab."))),
                    Shows::invalidMonth);
        return;
    }
    if (hasSlip) {
        const Payslip &slip = m_value.value();
        // An equal slip leaves the page as it is; building it again would lose the scroll
        // position.
        if (SlipBody *shown = slipBody(); shown && shown->slip() == slip)
            return;
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        const int margin = PageFrame::margin(this);
        layout->setContentsMargins(margin, 0, margin, 24);
        layout->addWidget(new PageFrame(new SlipBody(slip), kPayslipDetailScreenMaxWidth));
        layout->addStretch(1);
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(scrollingPage(page, column));
        setBody(page, Shows::slip);
        return;
    }
    // Only a 404 counts as a slip that does not exist yet and gets no retry button; any other
    // error, from the API or not, becomes the error card with one.
    if (m_value.hasError()) {
        if (const auto refusal = errorAs<ApiError>(m_value.error()); refusal && refusal->status() == 404)
            setBody(padded(new EmptyState(QStringLiteral("Not ready yet"),
                                          QStringLiteral("This slip appears once HR finalises payroll for the month."),
                                          std::nullopt, true)),
                    Shows::notReady);
        else
            setBody(padded(StateCard::error(errorMessage(m_value.error()), QStringLiteral("Couldn't load this payslip"),
                                            [this] { reload(); })),
                    Shows::error);
        return;
    }
    // Repeated loading states keep the same placeholders, so their delayed reveal does not start
    // over. m_shows starts out as loading, so the null check is what lets the very first call
    // build them.
    if (m_shows != Shows::loading || !m_bodyWidget)
        setBody(payslipDetailScreenPlaceholders(), Shows::loading);
}

void PayslipDetailScreen::setExporting(bool exporting)
{
    // Both share controls lose their handler while an export runs and get it back afterwards. The
    // download button keeps its handler, so for it the check at the top of exportSlip() is what
    // stops a second run.
    m_exporting = exporting;
    m_download->setLoading(exporting);
    const auto shareAction = [this] { runDetached(this, exportSlip(true)); };
    m_share->setOnPressed(exporting ? std::function<void()>() : std::function<void()>(shareAction));
    m_shareIcon->setOnPressed(exporting ? std::function<void()>() : std::function<void()>(shareAction));
}

QCoro::Task<void> PayslipDetailScreen::exportSlip(bool share)
{
    if (m_exporting || !m_value.hasValue())
        co_return;
    // The screen can be closed while the save or share is awaited; after that only `self` tells
    // whether members may still be touched.
    const QPointer<PayslipDetailScreen> self(this);
    setExporting(true);
    // The bytes and the file name come from this copy before the wait, so a setMonth() in the
    // meantime cannot mix two months.
    const Payslip slip = m_value.value();
    // An error thrown while the PDF is built ends up in pdf.error. That path must reset
    // m_exporting too, or no later export would start.
    const Attempt<QByteArray> pdf = attemptNow([&slip] { return payslipPdf(slip); });
    if (pdf.error) {
        setExporting(false);
        showSnack(this, errorMessage(pdf.error), {.kind = SnackKind::error});
        co_return;
    }
    const QByteArray bytes = *pdf.value;
    const QString name = payslipFileName(slip);
    auto exporting =
        shareOrSave(this, container(), share,
                    {.bytes = bytes, .fileName = name, .typeLabel = QStringLiteral("PDF"), .mimeType = kPdf});
    co_await std::move(exporting);
    if (self)
        setExporting(false);
}

} // namespace vuv::employee
