/*
 * Builds the directory's search box and reports each edit of its text through the one callback set
 * with setOnChanged(). Text set by the owner through setText() is not reported, so the owner can
 * hand its state back without starting another search.
 */
#include "features/staff/employees_screen/DirectorySearch.h"

#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/SearchEdit.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace vuv::staff {

//  |12| icon 20 |8| text field (grows) |4| [x 28] |6|      280 × 40, radius 12
DirectorySearch::DirectorySearch(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit)
{
    followTheme(this);
    setFixedHeight(boxHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 6, 0);
    row->setSpacing(8);
    addSearchEdit(row, m_edit, QStringLiteral("Search by name or ID"), QStringLiteral("Search employees"));
    m_clear = new VuvIconButton(icons::close, QStringLiteral("Clear search"), VuvIconButtonStyle::standard, 28, 18);
    m_clear->setOnPressed([this] {
        m_edit->clear();
        m_clear->hide();
        if (m_onChanged)
            m_onChanged(QString());
    });
    m_clear->hide();
    row->addWidget(m_clear);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        if (m_onChanged)
            m_onChanged(text);
    });
}

int DirectorySearch::wholeHintWidth() const
{
    // |12| icon 20 |8| hint, with the line edit's own 2 px margins |4| [x 28] |6|
    const qreal hint = QFontMetricsF(m_edit->font()).horizontalAdvance(m_edit->placeholderText());
    // The parts around the hint add up to 86, so a hint measuring 150.2 needs 151 + 86 = 237.
    return int(std::ceil(hint)) + 12 + 20 + 8 + 8 + 4 + 28 + 6;
}

void DirectorySearch::setText(const QString &text)
{
    // The text just typed comes back here from the owner; setting it again would move the cursor
    // to the end.
    if (m_edit->text() == text)
        return;
    // With the signal blocked the textChanged handler does not run, so the clear mark is updated
    // by hand below.
    const QSignalBlocker quiet(m_edit);
    m_edit->setText(text);
    m_clear->setVisible(!text.isEmpty());
}

QString DirectorySearch::text() const
{
    return m_edit->text();
}

void DirectorySearch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(HrTonesX::hr().line, 1));
    p.setBrush(HrTonesX::hr().inputFill);
    // The half-pixel inset puts the 1 px outline on whole pixels and inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace vuv::staff
