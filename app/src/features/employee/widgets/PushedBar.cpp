#include "features/employee/widgets/PushedBar.h"

#include "features/employee/widgets/HeadingLabel.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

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
      m_subtitleIcon(new VuvIcon(0, 14)), m_subtitle(new VuvLabel({}, vuvText(12))), m_row(new QHBoxLayout(this))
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
    setSubtitle(std::nullopt);
}

void PushedBar::setTitle(const QString &title)
{
    m_title->setText(title);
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
    m_row->addWidget(action);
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
    if (m_row->contentsMargins() != sides)
        m_row->setContentsMargins(sides);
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
