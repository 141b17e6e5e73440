#include "features/staff/widgets/import/ImportWizardParts.h"

#include "Errors.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

#include <algorithm>

namespace vuv::staff {

namespace {

constexpr int kPreviewWidth = 700;

} // namespace

QString importWizardFailureText(std::exception_ptr error)
{
    if (const std::optional<VuvError> own = errorAs<VuvError>(error))
        return own->message();
    return staffErrorText(error);
}

VuvLabel *importWizardLabel(const QString &text, const TextStyle &style, QColor ColorRoles::*role)
{
    auto *l = new VuvLabel(text, style);
    if (role)
        l->setColorRole(role);
    return l;
}

ImportCentredWrap::ImportCentredWrap(int spacing, QWidget *parent) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ImportCentredWrap::~ImportCentredWrap()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ImportCentredWrap::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *ImportCentredWrap::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *ImportCentredWrap::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ImportCentredWrap::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ImportCentredWrap::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

QSize ImportCentredWrap::minimumSize() const
{
    // As narrow as the widest button's own minimum: the lines take the rest.
    QSize size;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    return size;
}

void ImportCentredWrap::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ImportCentredWrap::arrange(const QRect &rect, bool apply) const
{
    QList<std::pair<QLayoutItem *, QSize>> line;
    int lineWidth = 0;
    int y = rect.y();
    int lineHeight = 0;
    const auto flush = [&] {
        if (apply) {
            int x = rect.x() + std::max(0, (rect.width() - lineWidth) / 2);
            for (const auto &[item, size] : line) {
                item->setGeometry(QRect(QPoint(x, y + (lineHeight - size.height()) / 2), size));
                x += size.width() + m_spacing;
            }
        }
        line.clear();
        lineWidth = 0;
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().boundedTo(QSize(std::max(rect.width(), 1), QWIDGETSIZE_MAX));
        if (!line.isEmpty() && lineWidth + m_spacing + size.width() > rect.width()) {
            flush();
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        lineWidth += (line.isEmpty() ? 0 : m_spacing) + size.width();
        line.append({item, size});
        lineHeight = std::max(lineHeight, size.height());
    }
    flush();
    return y + lineHeight - rect.y();
}

QHBoxLayout *importWizardRow(int spacing)
{
    auto *r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    return r;
}

ImportSideways::ImportSideways(QWidget *content)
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

bool ImportSideways::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        fit();
    return QScrollArea::eventFilter(watched, event);
}

void ImportSideways::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    fit();
}

void ImportSideways::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fit();
}

void ImportSideways::fit()
{
    const int bar = width() < kPreviewWidth ? horizontalScrollBar()->sizeHint().height() : 0;
    const int h = widget()->heightForWidth(std::max(width(), kPreviewWidth));
    setFixedHeight((h > 0 ? h : widget()->sizeHint().height()) + bar);
}

} // namespace vuv::staff
