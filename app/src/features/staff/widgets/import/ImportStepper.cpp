#include "features/staff/widgets/import/ImportWizard.h"

#include "ui/PaintedText.h"

#include "features/staff/widgets/import/ImportWizardParts.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/VuvIcon.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace vuv::staff {

namespace {

const QStringList kStepLabels{QStringLiteral("Upload"), QStringLiteral("Map columns"), QStringLiteral("Preview"),
                              QStringLiteral("Result")};

} // namespace

ImportStepper::ImportStepper(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ImportStepper::setStep(int step)
{
    m_step = step;
    update();
}

namespace {

QFont importStepLabelFont()
{
    return vuvText(13.5, {.weight = 700}).font();
}

// Whether each step's circle, label and connector fit a quarter of `width`.
bool importStepLabelsFit(qreal width)
{
    const QFontMetricsF metrics(importStepLabelFont());
    for (int i = 0; i < kStepLabels.size(); ++i) {
        const qreal line = i < kStepLabels.size() - 1 ? 10 + 24 : 0;
        if (28 + 8 + std::ceil(metrics.horizontalAdvance(kStepLabels[i])) + line > width / 4.0)
            return false;
    }
    return true;
}

} // namespace

bool ImportStepper::isCompact() const
{
    // Also on a wider window whose text is too large for four labels.
    return window()->width() < compactBelow || !importStepLabelsFit(width());
}

void ImportStepper::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The compact form follows the window, not this row.
    if (m_watched != window()) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = window();
        m_watched->installEventFilter(this);
    }
}

bool ImportStepper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        update();
    return QWidget::eventFilter(watched, event);
}

void ImportStepper::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    const StateColors &done = theme().vuv().status(TaskStatus::completed);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool compact = isCompact();
    // A later step's circle and connector stand off the card they lie on: in
    // dark the card itself is the surface container, so they take the
    // highest container there.
    const QColor neutral = theme().isDark() ? c.surfaceContainerHighest : c.surfaceContainer;
    const QFont labelFont = importStepLabelFont();
    const QFont numberFont = vuvText(12.5, {.weight = 800}).font();
    const QFontMetricsF labelMetrics(labelFont);
    // Four equal segments; in the compact form only the current step has a
    // label, and its segment takes the room the label needs (the others keep
    // their circle and a short line) before the label is cut.
    std::array<qreal, 5> starts{};
    for (int i = 0; i <= 4; ++i)
        starts[i] = i * width() / 4.0;
    if (compact && m_step >= 1 && m_step <= 4) {
        const int cur = m_step - 1;
        const qreal line = m_step < 4 ? 24 + 8 : 0;
        const qreal label = 28 + 8 + std::ceil(labelMetrics.horizontalAdvance(kStepLabels[cur]));
        // Where the label and the lines do not all fit (a phone at a larger
        // text) the lines go first, then the other steps keep their circles.
        const bool roomy = label + 10 + line + 3 * (28 + 8 + 24) <= width();
        const qreal wanted = roomy ? label + 10 + line : label;
        const qreal other = std::max<qreal>(roomy ? 28 + 8 + 24 : 28 + 8, (width() - wanted) / 3.0);
        qreal x = 0;
        for (int i = 0; i < 4; ++i) {
            starts[i] = x;
            x += i == cur ? std::max<qreal>(wanted, width() - 3 * other) : other;
        }
        starts[4] = width();
    }
    for (int i = 0; i < 4; ++i) {
        const int number = i + 1;
        const qreal x = starts[i];
        const qreal segment = starts[i + 1] - starts[i];
        const QRectF circle(x, 0, 28, 28);
        const bool isDone = number < m_step;
        const bool current = number == m_step;
        p.setPen(Qt::NoPen);
        p.setBrush(isDone ? done.strong : current ? c.primary : neutral);
        p.drawEllipse(circle);
        if (isDone) {
            VuvIcon::paint(p, circle.adjusted(6, 6, -6, -6), importIcon::check, 16, Qt::white);
        } else {
            p.setFont(numberFont);
            p.setPen(current ? c.onPrimary : c.onSurfaceVariant);
            drawReportedText(p, circle, Qt::AlignCenter, QString::number(number), {}, number > m_step);
        }
        qreal lineStart = x + 28 + 8;
        if (!compact || current) {
            p.setFont(labelFont);
            p.setPen(number > m_step ? c.outline : c.onSurface);
            const QFontMetricsF &fm = labelMetrics;
            // The label takes the connector's room before it is cut.
            const qreal room = std::max(segment - 28 - 8 - (number < 4 ? 24 : 0),
                                        std::min(std::ceil(fm.horizontalAdvance(kStepLabels[i])), segment - 28 - 8));
            const QString text = fm.elidedText(kStepLabels[i], Qt::ElideRight, std::max<qreal>(0, room));
            // A step not reached yet is drawn back, as a disabled control is.
            drawReportedText(p, QRectF(lineStart, 0, room, 28), Qt::AlignVCenter | Qt::AlignLeft, text, kStepLabels[i],
                             number > m_step);
            lineStart += fm.horizontalAdvance(text) + (text.isEmpty() ? 0 : 10);
        }
        if (number < 4) {
            const qreal end = x + segment - 8;
            if (end > lineStart) {
                p.setPen(Qt::NoPen);
                p.setBrush(isDone ? done.strong : neutral);
                p.drawRoundedRect(QRectF(lineStart, 13, end - lineStart, 2), 1, 1);
            }
        }
    }
}

} // namespace vuv::staff
