#include "features/staff/widgets/HrPage.h"

#include "features/staff/widgets/HrBell.h"
#include "features/staff/widgets/HrSearchField.h"
#include "features/staff/widgets/HrTones.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "router/AppRouter.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/StickyClearance.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr int kPhoneWidth = 600;

TextStyle hrPageTitleStyle(bool phone)
{
    const qreal size = phone ? 20 : 22;
    return vuvText(size, {.weight = 800, .line = 28, .tracking = -0.01});
}

QWidget *gap(int width)
{
    auto *w = new QWidget;
    w->setFixedWidth(width);
    return w;
}

} // namespace

bool isPhoneWidth(int windowWidth)
{
    return windowWidth < kPhoneWidth;
}

bool isPhone(const QWidget *context)
{
    return context && isPhoneWidth(context->window()->width());
}

bool largeText()
{
    return Accessibility::instance().largeText();
}

// The header row: paints its bottom hairline.
class HrPage::Header : public QWidget
{
public:
    Header() { followTheme(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), HrTonesX::hr().line);
    }
};

//  |28| (back |12|) title / subtitle (grows) actions (|16| search) |12| bell |28|    72 high
//  phone: |8| (back |12| or |8|) …                                    |8|              64 high
HrPage::HrPage(Options options, QWidget *body, ProviderContainer *container, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_container(container), m_header(new Header),
      m_back(new HrCircleButton(icons::arrowBack, QStringLiteral("Back"))), m_backGap(gap(12)), m_phoneGap(gap(8)),
      m_title(new VuvLabel(m_options.title, hrPageTitleStyle(false))),
      m_subtitle(new VuvLabel(m_options.subtitle, vuvText(12.5))), m_actions(new QWidget), m_searchGap(gap(16)),
      m_search(new HrSearchField), m_bell(new HrBell)
{
    followTheme(this);
    // The page holds the focus itself while none of its controls has it (its
    // keys reach it only so): a reader then names it by its title.
    setAccessibleName(m_options.title);
    // The header band follows a change of the desktop's text size.
    connect(&theme(), &Theme::changed, this, [this] { relayout(); });
    m_back->setMirroredInRtl(true);
    m_back->setOnPressed([this] { goBack(); });
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    m_title->setMinimumWidth(0);
    m_subtitle->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // On a phone the subtitle (a month with its days, a count) may take a
    // second line rather than be cut, and the band grows with it.
    m_subtitle->setMaximumLines(2);

    auto *row = new QHBoxLayout(m_header);
    row->setSpacing(0);
    row->addWidget(m_back);
    row->addWidget(m_backGap);
    row->addWidget(m_phoneGap);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addStretch(1);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    titles->addStretch(1);
    row->addLayout(titles, 1);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    row->addWidget(m_actions);
    m_actions->hide();
    row->addWidget(m_searchGap);
    row->addWidget(m_search);
    row->addWidget(gap(12));
    row->addWidget(m_bell);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addStretch(0);
    if (container) {
        m_search->setContainer(container);
        m_bell->setContainer(container);
    }
    setBody(body ? body : new QWidget);
    relayout();
    attach();
}

bool HrPage::phoneBackFor(const QString &path)
{
    return path == QLatin1String("/hr/payroll") || path == QLatin1String("/hr/tools") ||
           path == QLatin1String("/hr/settings") || path == QLatin1String("/hr/users");
}

void HrPage::setTitle(const QString &title)
{
    m_options.title = title;
    m_title->setText(title);
    setAccessibleName(title);
}

void HrPage::setSubtitle(const QString &subtitle)
{
    m_options.subtitle = subtitle;
    m_subtitle->setText(subtitle);
    relayout();
}

void HrPage::setBody(QWidget *body)
{
    if (m_body == body)
        return;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    // Before the trailing stretch, which keeps a body that does not grow at
    // the top instead of spreading the header and body apart.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(column->count() - 1, body, 1);
    if (m_overlay)
        m_overlay->raise();
}

void HrPage::addAction(QWidget *action)
{
    m_actions->layout()->addWidget(action);
    m_actions->show();
    static_cast<QHBoxLayout *>(m_actions->layout())->setContentsMargins(12, 0, 0, 0);
}

void HrPage::setOverlay(QWidget *overlay, Qt::Alignment alignment, int margin)
{
    if (m_overlay && m_overlay != overlay)
        m_overlay->deleteLater();
    m_overlay = overlay;
    m_overlayAlignment = alignment;
    m_overlayMargin = margin;
    if (overlay) {
        overlay->setParent(this);
        overlay->installEventFilter(this);
        // Tab must not land on a field hidden under the bar.
        if (!overlay->findChild<StickyClearance *>(QString(), Qt::FindDirectChildrenOnly))
            new StickyClearance(overlay, this);
        overlay->show();
        overlay->raise();
        placeOverlay();
    }
}

int HrPage::windowWidth() const
{
    return m_window ? m_window->width() : window()->width();
}

int HrPage::headerHeight() const
{
    const bool phone = isPhoneWidth(windowWidth());
    // The title over the subtitle with a little air: more than the designed
    // band only at a larger desktop text.
    qreal subtitle = m_subtitle->textStyle().lineHeight();
    if (phone && m_subtitle->hasHeightForWidth() && !m_subtitle->text().isEmpty()) {
        // The room the row leaves the titles, reckoned as the window is
        // resized, before anything is laid out, so the band has its height
        // in the same pass.
        const bool back = !m_back->isHidden();
        const int beside = (back ? m_back->sizeHint().width() + m_backGap->width() : m_phoneGap->width()) + 12 +
                           m_bell->sizeHint().width() + (m_actions->isHidden() ? 0 : m_actions->sizeHint().width());
        // On a phone the page spans the window.
        const int room = windowWidth() - 2 * headerPadding() - beside;
        if (room > 0)
            subtitle = std::max<qreal>(subtitle, m_subtitle->heightForWidth(room));
    }
    const qreal lines = hrPageTitleStyle(phone).lineHeight() + subtitle;
    return std::max(phone ? 64 : 72, int(std::ceil(lines)) + 2 * 8);
}

int HrPage::headerPadding() const
{
    return isPhoneWidth(windowWidth()) ? 8 : 28;
}

qreal HrPage::titleSize() const
{
    return m_title->textStyle().size;
}

bool HrPage::showsBack() const
{
    return !m_back->isHidden();
}

bool HrPage::showsSearch() const
{
    return !m_search->isHidden();
}

std::function<void()> HrPage::backAction() const
{
    if (m_options.onBack)
        return m_options.onBack;
    if (!isPhoneWidth(windowWidth()) || !m_container)
        return {};
    Router *router = m_container->read(routerProvider);
    if (!router || !phoneBackFor(Location::parse(router->location()).path))
        return {};
    QPointer<ProviderContainer> container = m_container;
    return [container] {
        if (container)
            container->read(routerProvider)->go(QStringLiteral("/hr/more"));
    };
}

void HrPage::goBack()
{
    if (const std::function<void()> back = backAction())
        runGuarded(back);
}

void HrPage::relayout()
{
    const bool phone = isPhoneWidth(windowWidth());
    const int pad = phone ? 8 : 28;
    if (m_subtitle->hasHeightForWidth() != phone)
        m_subtitle->setWordWrap(phone);
    m_header->layout()->setContentsMargins(pad, 0, pad, 0);
    const TextStyle style = hrPageTitleStyle(phone);
    if (m_title->textStyle().size != style.size)
        m_title->setTextStyle(style);
    const bool back = bool(backAction());
    m_back->setVisible(back);
    m_backGap->setVisible(back);
    m_phoneGap->setVisible(!back && phone);
    const bool search = m_options.showSearch && windowWidth() >= searchMinWidth;
    // Leaving the tree loses the typed text, as a narrowed window does.
    if (!search && !m_search->isHidden())
        m_search->edit()->clear();
    m_search->setVisible(search);
    m_searchGap->setVisible(search);
    m_header->setFixedHeight(headerHeight());
}

void HrPage::attach()
{
    if (!m_container)
        m_container = ProviderContainer::of(this);
    // The phone back rule reads the router's location, which is set only
    // after the page has been built.
    if (m_container && !m_routerWatched) {
        if (Router *router = m_container->read(routerProvider)) {
            m_routerWatched = true;
            connect(router, &Router::locationChanged, this, [this] { relayout(); });
        }
    }
    QWidget *win = window();
    if (win != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = win;
        if (win && win != this)
            win->installEventFilter(this);
    }
    relayout();
}

bool HrPage::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        attach();
    if (event->type() == QEvent::Show)
        holdFocusIfAdrift();
    return QWidget::event(event);
}

// A page's keys (F5, Ctrl+R, Escape) reach it only while the focus is inside
// it. A window first shown hands the focus to the sidebar's scroll area, and
// the header search does not take it unasked; so a page just shown holds the
// focus itself unless the person is already working in a page on screen.
void HrPage::holdFocusIfAdrift()
{
    QWidget *focus = window()->focusWidget();
    bool inPage = false;
    for (QWidget *w = focus; w && !inPage; w = w->parentWidget())
        inPage = qobject_cast<HrPage *>(w) != nullptr;
    if (!inPage || !focus->isVisible())
        setFocus(Qt::OtherFocusReason);
}

bool HrPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        relayout();
    if (watched == m_overlay && event->type() == QEvent::LayoutRequest)
        placeOverlay();
    return QWidget::eventFilter(watched, event);
}

void HrPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
    placeOverlay();
}

void HrPage::placeOverlay()
{
    if (!m_overlay)
        return;
    const QRect area = QRect(0, m_header->height(), width(), height() - m_header->height())
                           .adjusted(m_overlayMargin, m_overlayMargin, -m_overlayMargin, -m_overlayMargin);
    QSize size = m_overlay->sizeHint().boundedTo(area.size());
    if (m_overlay->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
        size.setWidth(area.width());
    QRect box(QPoint(0, 0), size);
    int x = area.left() + (area.width() - size.width()) / 2;
    if (m_overlayAlignment & Qt::AlignLeft)
        x = area.left();
    else if (m_overlayAlignment & Qt::AlignRight)
        x = area.right() + 1 - size.width();
    int y = area.bottom() + 1 - size.height();
    if (m_overlayAlignment & Qt::AlignTop)
        y = area.top();
    else if (m_overlayAlignment & Qt::AlignVCenter)
        y = area.top() + (area.height() - size.height()) / 2;
    box.moveTo(x, y);
    m_overlay->setGeometry(box);
    m_overlay->raise();
}

void HrPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme().colors().surface);
}

} // namespace vuv::staff
