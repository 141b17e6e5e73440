/*
 * Shows a disabled connection form for a biometric device next to a dark log panel, and offers a
 * way to the import tool instead. No port is opened here: the fields and the Connect button are
 * switched off, and the log's texts are constants. The constructor builds both parts once, and
 * setWide() rearranges them through applyWide() without rebuilding. The one working control is the
 * import button, which runs the callback passed to the constructor.
 */
#include "features/staff/tools_screen/SerialDevice.h"

#include "features/staff/widgets/DotPill.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrSelect.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QBoxLayout>
#include <QPainter>

namespace vuv::staff::tools {

namespace {
constexpr char32_t kSerialDeviceUsb = 0xE1E0;
constexpr char32_t kSerialDeviceFingerprint = 0xE90D;
const QColor kLogFill(0x14, 0x16, 0x1f);
const QColor kLogText(0xc9, 0xd1, 0xe0);
const QColor kLogMuted(0x7d, 0x86, 0x99);

// The terminal-like log: the same dark colours in both themes.
class LogPanel : public QWidget
{
public:
    // Adding the button to the column makes it a child of the panel, while SerialDevice keeps a
    // pointer to it and sets its icon, ink and action.
    explicit LogPanel(QWidget *button)
    {
        setMinimumHeight(360);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(18, 16, 18, 18);
        column->setSpacing(12);
        auto *head = new QHBoxLayout;
        auto *title =
            new VuvLabel(QStringLiteral("LIVE LOG"), vuvText(12, {.weight = 800, .color = kLogText, .tracking = 0.08}));
        auto *count = new VuvLabel(QStringLiteral("0 lines"), vuvText(12, {.color = kLogMuted}));
        head->addWidget(title);
        head->addStretch(1);
        head->addWidget(count);
        column->addLayout(head);
        auto *line =
            new VuvLabel(QStringLiteral("— Serial devices aren't supported in this build. Nothing is connected."),
                         vuvText(12.5, {.color = kLogText, .mono = true}));
        line->setWordWrap(true);
        column->addWidget(line);
        // Takes up the spare height, which keeps the log line at the top and the button at the
        // bottom.
        column->addStretch(1);
        column->addWidget(button, 0, Qt::AlignLeft);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kLogFill);
        p.drawRoundedRect(QRectF(rect()), 18, 18);
    }
};
} // namespace

SerialDevice::SerialDevice(bool wide, std::function<void()> useBiometricImport, QWidget *parent)
    : QWidget(parent), m_wide(wide)
{
    const ColorRoles &c = theme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The title and its pill at both ends while they fit on one line; in a
    // narrow card or at a larger text the pill goes under the title rather
    // than cutting it.
    auto *titleGroup = new QWidget;
    auto *title = new QHBoxLayout(titleGroup);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(10);
    title->addWidget(new VuvIcon(kSerialDeviceUsb, 22));
    auto *titleText = new VuvLabel(QStringLiteral("Biometric device"), vuvText(16, {.weight = 800}));
    titleText->setWordWrap(true);
    title->addWidget(titleText, 1);
    auto *head = new WrapLayout(10, 8);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpread(true);
    head->addWidget(titleGroup);
    // The pill borrows the colours of a weekly day off from the attendance palette; no attendance
    // data is involved.
    const StateColors &off = theme().vuv().attendance(AttendanceCode::weeklyOff);
    head->addWidget(new DotPill(QStringLiteral("Not available"), off.fill, off.fg, off.strong));
    column->addLayout(head);
    auto *port = new HrSelect<QString>;
    port->setLabel(QStringLiteral("Port"));
    port->setPlaceholder(QStringLiteral("No ports in this build"));
    port->setEnabled(false);
    column->addWidget(port);
    auto *baud = new HrSelect<QString>;
    baud->setLabel(QStringLiteral("Baud rate"));
    // The single entry is there for the disabled field to show a value; nothing here reads it
    // back.
    baud->setItems({{QStringLiteral("9600"), QStringLiteral("9600")}});
    baud->setValue(QStringLiteral("9600"));
    baud->setEnabled(false);
    column->addWidget(baud);
    auto *connectButton = new VuvButton(QStringLiteral("Connect"), VuvButtonVariant::primary, VuvButtonSize::small);
    connectButton->setExpand(true);
    connectButton->setEnabled(false);
    column->addWidget(connectButton);
    auto *note = new VuvLabel(QStringLiteral("Live serial connections need a desktop serial driver that isn't part of "
                                             "this build yet. Export the punches from the device as CSV and use "
                                             "Biometric import instead."),
                              vuvText(12.5, {.line = 18}));
    note->setColorRole(&ColorRoles::onSurfaceVariant);
    note->setWordWrap(true);
    column->addWidget(note);
    m_card = new HrCard(content);

    m_useImport =
        new VuvButton(QStringLiteral("Use Biometric import"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_useImport->setIcon(kSerialDeviceFingerprint);
    // It sits on the log panel, dark in either theme: the log's own light
    // text, not the theme's on-surface ink (near black in the light theme).
    m_useImport->setInk(kLogText);
    // The callback is moved into the button, so the parameter must not be used after this line.
    m_useImport->setOnPressed(std::move(useBiometricImport));
    auto *log = new LogPanel(m_useImport);

    // Installed on this widget as a QBoxLayout, which the cast in applyWide() depends on.
    auto *layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(m_card);
    // The stretch of 1 gives the log the spare room, against 0 for the card.
    layout->addWidget(log, 1);
    // Has to come after the layout and m_card are set, as it uses both. The direction given above
    // is a starting value that this call replaces when m_wide is true.
    applyWide();
    Q_UNUSED(c);
}

void SerialDevice::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    applyWide();
}

void SerialDevice::applyWide()
{
    const bool wide = m_wide;
    auto *box = static_cast<QBoxLayout *>(layout());
    box->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Beside the log, the card keeps its own height at the top instead of stretching to the log's,
    // which is at least 360. Stacked, the alignment is cleared so that the card fills its cell.
    box->setAlignment(m_card, wide ? Qt::AlignTop : Qt::Alignment());
    if (wide) {
        m_card->setFixedWidth(340);
    } else {
        // Undoes both limits that setFixedWidth() set; with the maximum left at 340 the card could
        // not fill a wider column.
        m_card->setMinimumWidth(0);
        m_card->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace vuv::staff::tools
