/*
 * Gives the import wizard's steps their failure text, counts, labels, titles and rows, and a
 * scroller for wide tables. The makers return objects without a parent, so whatever layout or
 * widget takes them in becomes their owner. ImportSideways keeps its own height fixed to what its
 * content needs: its constructor, its show and resize handlers and its event filter on the content
 * all end in fit().
 */
#include "features/staff/widgets/import/ImportWizardParts.h"

#include "Errors.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollBar>

#include <algorithm>

namespace vuv::staff {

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

namespace {
// A title its layout centres: one line is drawn from its left edge, where
// the layout placed it; lines it wraps into are centred each.
class WizardTitle : public VuvLabel
{
public:
    WizardTitle(const QString &text, const TextStyle &style) : VuvLabel(text, style) { setWordWrap(true); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        VuvLabel::resizeEvent(event);
        align();
    }
    void changeEvent(QEvent *event) override
    {
        VuvLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            align();
    }

private:
    // Depends on the lines as wrapped at the present width and font, so both handlers call it only
    // after the base class has dealt with the event.
    void align()
    {
        setAlignment(shownLines().size() > 1 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
};
} // namespace

VuvLabel *importWizardTitle(const QString &text, const TextStyle &style)
{
    return new WizardTitle(text, style);
}

QHBoxLayout *importWizardRow(int spacing)
{
    auto *r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spacing);
    return r;
}

QString grouped(qint64 n)
{
    // The locale is fixed, so 1234567 reads "1,234,567" whatever the desktop's language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

QString counted(qint64 n, const QString &word, const std::optional<QString> &pluralForm)
{
    // Only exactly 1 takes the singular: 0 gives "0 rows". A word that doesn't just add an s needs
    // its `pluralForm`.
    return grouped(n) + u' ' + (n == 1 ? word : pluralForm.value_or(word + u's'));
}

ImportSideways::ImportSideways(QWidget *content, int minWidth) : m_minWidth(minWidth)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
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
    content->setMinimumWidth(m_minWidth);
    setWidget(content);
    content->installEventFilter(this);
    fit();
}

bool ImportSideways::eventFilter(QObject *watched, QEvent *event)
{
    // A LayoutRequest tells of rows that changed height while the scroller kept its size. The
    // event still goes on to QScrollArea, which tracks its widget through this same filter.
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
    // With a minimum of 700, a width of 500 adds the bar's height and measures the content at 700;
    // a width of 900 adds none and measures at 900.
    const int bar = width() < m_minWidth ? horizontalScrollBar()->sizeHint().height() : 0;
    const int h = widget()->heightForWidth(std::max(width(), m_minWidth));
    // heightForWidth() is negative for content whose height doesn't depend on its width; the size
    // hint then decides.
    setFixedHeight((h > 0 ? h : widget()->sizeHint().height()) + bar);
}

} // namespace vuv::staff
