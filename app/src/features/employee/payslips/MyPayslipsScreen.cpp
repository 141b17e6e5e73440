/*
 * Keeps a page in step with one watched value, myPayslipsProvider: each delivery is stored in
 * m_value, and refresh() turns it into a body of slips, a load error or a skeleton. For slips,
 * showData() empties the layout but reuses the widgets it still needs, found through the member
 * pointers and two hashes keyed by month. The error and skeleton states go through clearBody(),
 * which drops everything. The button, the shortcuts and the error's retry share reload(), which
 * only invalidates the provider; the new state comes back through the watch.
 */
#include "features/employee/payslips/MyPayslipsScreen.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "features/employee/payslips/HeroSlip.h"
#include "features/employee/payslips/LoadError.h"
#include "features/employee/payslips/PayslipSections.h"
#include "features/employee/payslips/PendingRow.h"
#include "features/employee/payslips/SlipRow.h"
#include "features/employee/providers/PayslipProviders.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/Overline.h"
#include "features/employee/widgets/PageTitle.h"
#include "features/employee/widgets/RefreshShortcuts.h"
#include "money/Money.h"
#include "platform/providers/Providers.h"
#include "ui/DelayedReveal.h"
#include "ui/EmptyState.h"
#include "ui/Skeleton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"
#include "widgets/PageFrame.h"
#include "widgets/PageMargin.h"
#include "widgets/ScrollingPage.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace vuv::employee {

namespace {

constexpr int kMyPayslipsScreenMaxWidth = 640;

QString ownText(std::exception_ptr error)
{
    return exceptionWhat(error).value_or(QStringLiteral("Unknown error"));
}

QWidget *myPayslipsScreenLoadingPlaceholder()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(new Skeleton(std::nullopt, 150, 24));
    layout->addWidget(new ListSkeleton(4));
    return new DelayedReveal(column);
}

} // namespace

MyPayslipsScreen::MyPayslipsScreen(ProviderContainer *container) : Screen(container)
{
    m_refresh = new VuvIconButton(icons::refresh, QStringLiteral("Refresh"), VuvIconButtonStyle::standard, 44, 22);
    m_refresh->setOnPressed([this] { reload(); });
    m_title = new PageTitle(QStringLiteral("Payslips"), std::nullopt, m_refresh);

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(m_title);
    contentLayout->addSpacing(14);
    m_body = new QVBoxLayout;
    // No spacing of its own: the gaps differ from part to part, so showData() adds each one by
    // hand.
    m_body->setSpacing(0);
    contentLayout->addLayout(m_body);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    followPageMargin(this, columnLayout, 8, 24);
    columnLayout->addWidget(new PageFrame(content, kMyPayslipsScreenMaxWidth));
    columnLayout->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollingPage(this, column));
    addRefreshShortcuts(this, [this] { reload(); });
    // Comes last because attaching leads to refresh(), which writes to m_title and m_body.
    attachWhenReady();
}

void MyPayslipsScreen::attached(ProviderContainer &container)
{
    container.watch(this, myPayslipsProvider, [this](const AsyncValue<MyPayslips> &value) {
        m_value = value;
        refresh();
    });
}

void MyPayslipsScreen::reload()
{
    // Does nothing while the screen has no container.
    if (ProviderContainer *c = container())
        c->invalidate(myPayslipsProvider);
}

QStringList MyPayslipsScreen::thisYearMonths() const
{
    return m_thisYear;
}

QStringList MyPayslipsScreen::previousYearMonths() const
{
    return m_previous;
}

SlipRow *MyPayslipsScreen::row(const QString &monthKey) const
{
    return m_rows.value(monthKey);
}

EnterUp *MyPayslipsScreen::entranceOf(const QString &monthKey) const
{
    // In the previous years' section the holder is the SlipRow itself, so the cast gives null, as
    // it does for an unknown month.
    return qobject_cast<EnterUp *>(m_rowHolders.value(monthKey));
}

void MyPayslipsScreen::refresh()
{
    // A value is looked at before an error, so a state that carries both keeps showing the slips.
    if (m_value.hasValue()) {
        const MyPayslips &data = m_value.value();
        m_title->setSubtitle(fyLabel(int(data.fy)) + QStringLiteral(" · ") + formatInr(data.fyNetPaise) +
                             QStringLiteral(" net so far"));
        showData(data);
        return;
    }
    m_title->setSubtitle(std::nullopt);
    // Neither the error nor the skeleton is reused: each such state starts from an empty body with
    // all part pointers null.
    clearBody();
    if (m_value.hasError()) {
        m_error = new LoadError(errorAs<NetworkError>(m_value.error()).has_value(), ownText(m_value.error()),
                                [this] { reload(); });
        m_body->addWidget(m_error);
    } else {
        m_skeleton = myPayslipsScreenLoadingPlaceholder();
        m_body->addWidget(m_skeleton);
    }
}

void MyPayslipsScreen::clearBody()
{
    // Deleting a layout item leaves its widget alive, so the widget is deleted separately.
    // deleteLater() matters here: a press on the error card's retry can lead back to this point
    // while the card's own handler is still running.
    while (QLayoutItem *item = m_body->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_skeleton = nullptr;
    m_error = nullptr;
    m_hero = nullptr;
    m_heroEntrance = nullptr;
    m_pending = nullptr;
    m_empty = nullptr;
    m_firstNote = nullptr;
    m_thisYearLabel = nullptr;
    m_previousLabel = nullptr;
    // The row widgets are already on their way out; emptying both hashes keeps rowFor() from
    // handing back a dying row.
    m_rows.clear();
    m_rowHolders.clear();
    m_thisYear.clear();
    m_previous.clear();
}

SlipRow *MyPayslipsScreen::rowFor(const PayslipSummary &slip, bool animated, int index)
{
    // A row already in the right section only takes the new figures and keeps its press handler,
    // which is still right because the hash key is the month it opens. Its `index` is ignored, so
    // the entrance delay stays that of the first showing. The kind of holder tells the section: an
    // EnterUp for this year, the bare row for previous years.
    if (SlipRow *kept = m_rows.value(slip.yearMonth)) {
        const bool wasAnimated = qobject_cast<EnterUp *>(m_rowHolders.value(slip.yearMonth)) != nullptr;
        if (wasAnimated == animated) {
            kept->setSlip(slip);
            return kept;
        }
        // Moved between the sections: built again for its new place.
        m_rowHolders.take(slip.yearMonth)->deleteLater();
        m_rows.remove(slip.yearMonth);
    }
    auto *row = new SlipRow(slip);
    row->setOnPressed([this, month = slip.yearMonth] { push(QStringLiteral("/payslips/") + month); });
    QWidget *holder = row;
    if (animated)
        holder = new EnterUp(row, EnterUp::Options{.delayMs = slipRowDelayMs(index), .durationMs = 380, .offset = 24});
    m_rows.insert(slip.yearMonth, row);
    m_rowHolders.insert(slip.yearMonth, holder);
    return row;
}

void MyPayslipsScreen::showData(const MyPayslips &data)
{
    if (m_skeleton || m_error) {
        // At most one of the two is set, since refresh() clears the body before making either. It
        // has to be deleted here, because the loop below frees only layout items.
        QWidget *stale = m_skeleton ? m_skeleton : static_cast<QWidget *>(m_error);
        m_body->removeWidget(stale);
        stale->deleteLater();
        m_skeleton = nullptr;
        m_error = nullptr;
    }
    // Take every item out; the kept widgets go back in their new order.
    while (QLayoutItem *item = m_body->takeAt(0))
        delete item;

    const PayslipSections sections = payslipSections(data);

    if (sections.latest) {
        // The card and its entrance are made once and then kept, so a reload does not play the
        // entrance again. The press handler is set on every pass because the latest month can
        // change under the same card.
        if (!m_hero) {
            m_hero = new HeroSlip(*sections.latest);
            m_heroEntrance = new EnterUp(m_hero, EnterUp::Options{.delayMs = 0, .durationMs = 400, .offset = 24});
        }
        m_hero->setSlip(*sections.latest);
        m_hero->setOnPressed(
            [this, month = sections.latest->yearMonth] { push(QStringLiteral("/payslips/") + month); });
        m_body->addWidget(m_heroEntrance);
        // The card keeps 14 px under itself for its glow: that is the gap.
    } else if (m_hero) {
        m_heroEntrance->deleteLater();
        m_hero = nullptr;
        m_heroEntrance = nullptr;
    }

    if (data.pendingMonth) {
        if (!m_pending)
            m_pending = new PendingRow(*data.pendingMonth);
        m_pending->setMonth(*data.pendingMonth);
        m_body->addWidget(m_pending);
        m_body->addSpacing(14);
    } else if (m_pending) {
        m_pending->deleteLater();
        m_pending = nullptr;
    }

    // With no slips at all the body shows one of two texts: the empty state when no month is
    // pending either, or the short note under the pending row when one is.
    const bool nothing = !sections.latest && !data.pendingMonth;
    if (nothing && !m_empty)
        m_empty = new EmptyState(QStringLiteral("No payslips yet"),
                                 QStringLiteral("Your slips appear here once HR finalises a month's payroll."),
                                 std::nullopt, true);
    else if (!nothing && m_empty) {
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    if (m_empty)
        m_body->addWidget(m_empty);

    const bool firstNote = !sections.latest && data.pendingMonth;
    if (firstNote && !m_firstNote) {
        auto *note =
            new VuvLabel(QStringLiteral("Your first slip appears here once HR finalises payroll."), vuvText(13));
        note->setColorRole(&ColorRoles::onSurfaceVariant);
        note->setWordWrap(true);
        m_firstNote = note;
    } else if (!firstNote && m_firstNote) {
        m_firstNote->deleteLater();
        m_firstNote = nullptr;
    }
    if (m_firstNote)
        m_body->addWidget(m_firstNote);

    // A copy, because the clean-up at the end removes entries from m_rows while it walks the old
    // set.
    QHash<QString, SlipRow *> previousRows = m_rows;
    QStringList shown;
    // `label` refers to the member, so making or dropping the heading here is remembered for the
    // next pass. `shown` is shared by both sections, so a month gets one row in the whole list.
    const auto addSection = [&](const QList<PayslipSummary> &slips, QWidget *&label, const QString &title,
                                bool animated, QStringList &months) {
        months.clear();
        if (slips.isEmpty()) {
            if (label)
                label->deleteLater();
            label = nullptr;
            return;
        }
        if (!label)
            label = new Overline(title, 13);
        if (!animated)
            m_body->addSpacing(6);
        m_body->addWidget(label);
        m_body->addSpacing(8);
        for (int i = 0; i < slips.size(); ++i) {
            if (shown.contains(slips[i].yearMonth))
                continue; // a second slip of one month: the first stands for it
            if (i > 0)
                m_body->addSpacing(8);
            rowFor(slips[i], animated, i);
            m_body->addWidget(m_rowHolders.value(slips[i].yearMonth));
            shown.append(slips[i].yearMonth);
            months.append(slips[i].yearMonth);
        }
    };
    addSection(sections.thisYear, m_thisYearLabel, QStringLiteral("Earlier this FY"), true, m_thisYear);
    addSection(sections.previousYears, m_previousLabel, QStringLiteral("Previous years"), false, m_previous);

    // A month that left the data still has its row here. A row that moved between sections is in
    // `shown` and was already replaced by rowFor().
    for (auto it = previousRows.cbegin(); it != previousRows.cend(); ++it) {
        if (!shown.contains(it.key()) && m_rows.contains(it.key())) {
            m_rowHolders.take(it.key())->deleteLater();
            m_rows.remove(it.key());
        }
    }
}

} // namespace vuv::employee
