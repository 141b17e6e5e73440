#include "features/employee/widgets/PushedBar.h"

#include "features/employee/widgets/HeadingLabel.h"
#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace vuv::employee {

namespace {
// The bar's own padding, when nothing else sets its sides.
constexpr QMargins kPushedBarPadding(6, 2, 10, 6);

// The back arrow points the way the reader came from.
constexpr char32_t kPushedBarArrowForward = 0xE5C8;

char32_t backIcon()
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? kPushedBarArrowForward : icons::arrowBack;
}
} // namespace

PushedBar::PushedBar(const QString &title, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent),
      m_back(new VuvIconButton(backIcon(), QStringLiteral("Back"), VuvIconButtonStyle::standard, 48, 24)),
      m_title(new HeadingLabel(title, vuvText(17, {.weight = 800}))), m_subtitleRow(new QWidget),
      m_subtitleIcon(new VuvIcon(0, 14)), m_subtitle(new VuvLabel({}, vuvText(12))), m_row(new QHBoxLayout),
      m_lowerRow(new QHBoxLayout)
{
    m_back->setOnPressed(std::move(onBack));
    m_subtitleIcon->setColorRole(&ColorRoles::onSurfaceVariant);
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Beside the bar's actions on a phone the save line may need two lines.
    m_subtitle->setWordWrap(true);

    auto *subtitleLine = new QHBoxLayout(m_subtitleRow);
    subtitleLine->setContentsMargins(0, 0, 0, 0);
    subtitleLine->setSpacing(4);
    subtitleLine->addWidget(m_subtitleIcon);
    subtitleLine->addWidget(m_subtitle, 1);

    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    text->addWidget(m_title);
    text->addWidget(m_subtitleRow);

    m_row->setContentsMargins(kPushedBarPadding);
    m_row->setSpacing(0);
    m_row->addWidget(m_back);
    m_row->addSpacing(4);
    m_row->addLayout(text, 1);
    m_lowerRow->setContentsMargins(0, 0, 0, 0);
    m_lowerRow->setSpacing(0);
    m_lowerRow->addStretch(1);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(m_row);
    rows->addLayout(m_lowerRow);
    setSubtitle(std::nullopt);
    // The title's width follows the desktop's text size.
    connect(&theme(), &Theme::changed, this, [this] { placeActions(); });
}

void PushedBar::setTitle(const QString &title)
{
    m_title->setText(title);
    placeActions();
}

void PushedBar::setSubtitle(const std::optional<QString> &subtitle, std::optional<char32_t> icon)
{
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitleRow->setVisible(subtitle.has_value());
    m_subtitleIcon->setVisible(icon.has_value());
    if (icon)
        m_subtitleIcon->setIcon(*icon);
}

void PushedBar::setClose(bool close)
{
    m_back->setIcon(close ? icons::close : backIcon());
    m_back->setToolTip(close ? QStringLiteral("Close") : QStringLiteral("Back"));
    m_back->setAccessibleName(m_back->toolTip());
}

void PushedBar::addAction(QWidget *action)
{
    m_actions.append(action);
    // An action shown or hidden later changes the room the title has.
    action->installEventFilter(this);
    (m_lowered ? m_lowerRow : m_row)->addWidget(action);
    placeActions();
}

void PushedBar::placeActions()
{
    // The actions stand beside the title while it reads whole there; where
    // it would be cut (a phone's width at a larger desktop text) they go to
    // a row of their own under it, at its right.
    int actions = 0;
    for (const QPointer<QWidget> &action : std::as_const(m_actions))
        if (action && !action->isHidden())
            actions += action->sizeHint().width();
    const QMargins sides = m_row->contentsMargins();
    const int room = width() - sides.left() - sides.right() - m_back->sizeHint().width() - 4 - actions;
    const qreal title = TextBlock::measure(m_title->text(), m_title->textStyle(), 1e6, false).width();
    const bool lowered = width() > 0 && actions > 0 && std::ceil(title) > room;
    if (lowered == m_lowered)
        return;
    m_lowered = lowered;
    for (const QPointer<QWidget> &action : std::as_const(m_actions)) {
        if (!action)
            continue;
        (lowered ? m_row : m_lowerRow)->removeWidget(action);
        (lowered ? m_lowerRow : m_row)->addWidget(action);
    }
    // Under the title the actions keep the bar's foot padding; the title's
    // row gives up its own.
    QMargins upper = m_row->contentsMargins();
    upper.setBottom(lowered ? 0 : kPushedBarPadding.bottom());
    m_row->setContentsMargins(upper);
    m_lowerRow->setContentsMargins(upper.left(), 0, upper.right(), lowered ? kPushedBarPadding.bottom() : 0);
}

void PushedBar::alignWith(QWidget *column)
{
    if (m_column)
        m_column->removeEventFilter(this);
    m_column = column;
    if (m_column)
        m_column->installEventFilter(this);
    align();
}

bool PushedBar::eventFilter(QObject *watched, QEvent *event)
{
    if (m_actions.contains(qobject_cast<QWidget *>(watched)) &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        placeActions();
    if (watched == m_column) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            align();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PushedBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    align();
    placeActions();
}

void PushedBar::align()
{
    QMargins sides = kPushedBarPadding;
    // The column moves with the page's layout, which may come after the bar's.
    if (m_column && m_column->isVisible() && m_column->width() > 0 && m_column->window() == window()) {
        const QRect cards = m_column->contentsRect();
        const int left = m_column->mapTo(window(), cards.topLeft()).x() - mapTo(window(), QPoint()).x();
        const int right = width() - left - cards.width();
        if (left >= 0 && right >= 0) {
            sides.setLeft(left);
            sides.setRight(right);
        }
    }
    if (m_lowered)
        sides.setBottom(0);
    if (m_row->contentsMargins() != sides)
        m_row->setContentsMargins(sides);
    const QMargins lower(sides.left(), 0, sides.right(), m_lowered ? kPushedBarPadding.bottom() : 0);
    if (m_lowerRow->contentsMargins() != lower)
        m_lowerRow->setContentsMargins(lower);
}

int PushedBar::aligningWidth() const
{
    const QMargins now = m_row->contentsMargins();
    return now.left() + now.right() - kPushedBarPadding.left() - kPushedBarPadding.right();
}

// The sides follow the page's width; they never ask the page to be wider.
QSize PushedBar::sizeHint() const
{
    return QWidget::sizeHint() - QSize(aligningWidth(), 0);
}

QSize PushedBar::minimumSizeHint() const
{
    return QWidget::minimumSizeHint() - QSize(aligningWidth(), 0);
}

} // namespace vuv::employee
