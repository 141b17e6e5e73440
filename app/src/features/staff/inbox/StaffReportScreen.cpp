/*
 * Shows one report in a phone or a page layout and swaps them when isPhone() changes its answer.
 * Attaching starts a read of the report and watches it; the last value that arrived is kept in
 * m_report and feeds the titles. choose() runs on attach and on each resize, and rebuilds the view
 * only when the kind of layout differs. Across a swap the unsent reply is taken from the old
 * field, then put into the new one as soon as that is visible.
 */
#include "features/staff/inbox/StaffReportScreen.h"

#include "dates/Dates.h"
#include "features/staff/inbox/PhoneReview.h"
#include "features/staff/inbox/ReportComments.h"
#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/providers/Providers.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

StaffReportScreen::UnsentReply unsentIn(const HrField *field)
{
    if (!field)
        return {};
    const QWidget *focus = QApplication::focusWidget();
    // The focus may sit on the field itself or on the editor inside it, so both count.
    StaffReportScreen::UnsentReply reply{field->text(), 0, focus && (focus == field || field->isAncestorOf(focus))};
    if (const QLineEdit *line = field->lineEdit())
        reply.caret = line->cursorPosition();
    else if (const QPlainTextEdit *edit = field->textEdit())
        reply.caret = edit->textCursor().position();
    return reply;
}

void putBack(HrField *field, const StaffReportScreen::UnsentReply &reply)
{
    // An empty reply that had the focus is still put back, since the focus itself is worth
    // keeping.
    if (!field || (reply.text.isEmpty() && !reply.focused))
        return;
    // Lines a one-line box cannot hold join with spaces rather than vanish.
    const QString text =
        field->lineEdit() ? QString(reply.text).replace(QLatin1Char('\n'), QLatin1Char(' ')) : reply.text;
    field->setText(text);
    // Each line break became exactly one space, so the caret still points at the same character.
    // The clamp covers a box that held fewer characters than the caret says.
    const int caret = std::clamp(reply.caret, 0, int(text.size()));
    if (QLineEdit *line = field->lineEdit()) {
        line->setCursorPosition(caret);
    } else if (QPlainTextEdit *edit = field->textEdit()) {
        // textCursor() returns a copy; moving it does nothing until it is set on the editor again.
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(caret);
        edit->setTextCursor(cursor);
    }
    if (reply.focused)
        field->editor()->setFocus(Qt::OtherFocusReason);
}

} // namespace

StaffReportScreen::StaffReportScreen(qint64 reportId, ProviderContainer *container, QWidget *parent)
    : Screen(container, parent), m_id(reportId)
{
    // Holds the focus for its keys when nothing in it does, but is no Tab stop.
    setFocusPolicy(Qt::ClickFocus);
    // Named as its title, for a screen reader when a click on its
    // background gives it the focus.
    setAccessibleName(titleFor(m_report));
    // choose() finds this layout through layout() and puts each new view into it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    attachWhenReady();
}

QString StaffReportScreen::titleFor(const std::optional<DprReport> &report)
{
    return report ? report->employeeName : QStringLiteral("Report");
}

QString StaffReportScreen::subtitleFor(const std::optional<DprReport> &report)
{
    if (!report)
        return QStringLiteral("DPR Reports");
    const std::optional<QDate> day = parseDay(report->reportDate);
    // A date that does not parse only shortens the subtitle.
    return day ? QStringLiteral("DPR Reports · ") + dateMed(*day) : QStringLiteral("DPR Reports");
}

void StaffReportScreen::attached(ProviderContainer &container)
{
    container.reload(reportDetailProvider(m_id));
    container.watch(this, reportDetailProvider(m_id), [this](const AsyncValue<DprReport> &value) {
        // While loading or after a failure there may be no value; the last report then stays, and
        // so does its title.
        if (const DprReport *r = value.valueOrNull())
            m_report = *r;
        refreshTitle();
    });
    // A title refresh before this point finds no page and only sets the accessible name; the page
    // built here takes its title from m_report.
    choose();
}

void StaffReportScreen::choose()
{
    ProviderContainer *c = container();
    // A resize can come before the screen is attached. Nothing is recorded then, so the call from
    // attached() still builds the view.
    if (!c)
        return;
    const bool phone = isPhone(this);
    // m_shownPhone starts empty, which equals neither true nor false, so the first call gets past
    // this check.
    if (m_shownPhone == phone)
        return;
    m_shownPhone = phone;
    // Has to be read before the delete below, as the field belongs to the view that goes.
    const UnsentReply unsent = unsentIn(replyField());
    delete m_view;
    // All these pointers are cleared together, because replyField() and refreshTitle() tell by
    // null which layout is up.
    m_view = nullptr;
    m_page = nullptr;
    m_pane = nullptr;
    m_phoneView = nullptr;
    if (phone) {
        m_phoneView = new PhoneReview(c, m_id, [this] { back(); });
        m_view = m_phoneView;
    } else {
        m_pane = new ReportDetailPane(*c, m_id, true);
        m_page = new HrPage(
            {.title = titleFor(m_report), .subtitle = subtitleFor(m_report), .onBack = [this] { back(); }}, m_pane, c);
        m_view = m_page;
    }
    layout()->addWidget(m_view);
    // A layout shows a child added to a visible parent only later, from a queued call. Showing it
    // here lets the reply go back sooner.
    if (isVisible())
        m_view->show();
    // Allows five looks for the field: one now and up to four from the event loop.
    putBackWhenShown(unsent, 4);
}

HrField *StaffReportScreen::replyField() const
{
    if (m_phoneView)
        return m_phoneView->field();
    ReportDetailView *view = m_pane ? m_pane->view() : nullptr;
    return view ? view->composer()->field() : nullptr;
}

void StaffReportScreen::putBackWhenShown(const UnsentReply &reply, int tries)
{
    if (reply.text.isEmpty() && !reply.focused)
        return;
    HrField *field = replyField();
    if (field && field->isVisible()) {
        putBack(field, reply);
        return;
    }
    // The report's view is built once the held copy is handed over.
    if (tries > 0)
        QMetaObject::invokeMethod(
            this,
            [self = QPointer(this), view = QPointer(m_view), reply, tries] {
                // If another swap has replaced the view in the meantime, this retry belongs to a
                // layout that is gone and stops.
                if (self && view && self->m_view == view)
                    self->putBackWhenShown(reply, tries - 1);
            },
            Qt::QueuedConnection);
}

void StaffReportScreen::refreshTitle()
{
    setAccessibleName(titleFor(m_report));
    if (!m_page)
        return;
    m_page->setTitle(titleFor(m_report));
    m_page->setSubtitle(subtitleFor(m_report));
}

void StaffReportScreen::back()
{
    ProviderContainer *c = container();
    Router *router = c ? c->read(routerProvider) : nullptr;
    if (router && router->canPop())
        goBack();
    else
        go(QStringLiteral("/hr/inbox"));
}

void StaffReportScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and are no return to this page.
    if (event->spontaneous())
        return;
    // In front again (Back, another section left): read the report again.
    if (m_shownBefore && container())
        container()->reload(reportDetailProvider(m_id));
    // The first show only sets this flag, because attached() has its own reload.
    m_shownBefore = true;
}

void StaffReportScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    choose();
}

bool StaffReportScreen::event(QEvent *event)
{
    // Alt+Left is this page's back, also when nothing is below it to pop.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Back)) {
            // Accepting the override makes Qt send the key as a plain key press and not trigger a
            // shortcut bound to it; keyPressEvent() then goes back.
            event->accept();
            return true;
        }
    }
    return Screen::event(event);
}

void StaffReportScreen::keyPressEvent(QKeyEvent *event)
{
    // Escape counts only without modifiers. A focused child that accepts the key keeps it from
    // getting here.
    if (event->matches(QKeySequence::Back) ||
        (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)) {
        event->accept();
        back();
        return;
    }
    Screen::keyPressEvent(event);
}

} // namespace vuv::staff
