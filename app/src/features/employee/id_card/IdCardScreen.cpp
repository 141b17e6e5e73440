/*
 * Shows the employee's ID card as a page and exports the card as a PNG. The profile provider's
 * state lands in m_value, and refresh turns it into one of three bodies: the card with its
 * buttons, an error with a retry, or a skeleton. setBody swaps them, and the card and button
 * pointers are valid only while the card body stands. Either button starts exportImage, which
 * takes the picture and file name at once and then waits for shareOrSave, with m_exporting holding
 * off a second export meanwhile.
 */
#include "features/employee/id_card/IdCardScreen.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "features/employee/documents/EmployeeFiles.h"
#include "features/employee/id_card/IdCard.h"
#include "features/employee/id_card/IdCardFaces.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/PushedBar.h"
#include "files/SafeFileName.h"
#include "platform/async/RunDetached.h"
#include "platform/services/HostServiceProviders.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/DelayedReveal.h"
#include "ui/Skeleton.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"
#include "widgets/ScrollingPage.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>

namespace vuv::employee {

namespace {

constexpr char32_t kTouchIcon = 0xE913;
constexpr char32_t kIdCardScreenShareIcon = 0xE6B8;
const QString kPng = QStringLiteral("image/png");

} // namespace

IdCardScreen::IdCardScreen(ProviderContainer *container) : Screen(container)
{
    // paintEvent fills the whole page itself, so no style sheet background is wanted.
    setAttribute(Qt::WA_StyledBackground, false);
    // Opened straight from a link, nothing lies beneath: back leads to the
    // account page the card belongs to, not home.
    m_bar = new PushedBar(QStringLiteral("Digital ID card"), [this] {
        if (canGoBack())
            goBack();
        else
            go(QStringLiteral("/me"));
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_bar);
    m_bodyHolder = new QVBoxLayout;
    m_bodyHolder->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_bodyHolder, 1);
    connect(&theme(), &Theme::changed, this, qOverload<>(&QWidget::update));
    // Runs once the holder layout exists, since setBody adds to it, and before attaching, so that
    // the page already has a body when the first state arrives.
    refresh();
    attachWhenReady();
}

void IdCardScreen::attached(ProviderContainer &container)
{
    // The state is stored before refresh, which reads m_value, as do the export and the file name.
    container.watch(this, myProfileProvider, [this](const AsyncValue<MyProfile> &value) {
        m_value = value;
        refresh();
    });
}

void IdCardScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ColorRoles &c = theme().colors();
    const QColor inner = theme().isDark() ? c.surfaceContainer : QColor(0xF3F0FF);
    const QColor outerColor = theme().isDark() ? c.surface : QColor(0xEEECF6);
    p.fillRect(rect(), radialGradient(QRectF(rect()), QPointF(0, -0.2), 0.9, {{0, inner}, {1, outerColor}}));
    // A parent paints before its children, so the shadow ends up beneath the card. mapTo goes
    // through the scroll area, which puts the origin at the card's top left wherever it is
    // scrolled, as paintShadow expects.
    if (m_card && m_card->isVisible()) {
        p.translate(m_card->mapTo(this, QPoint(0, 0)));
        m_card->paintShadow(p);
    }
}

// Takes over `widget` through the layout and drops the previous body. The old one goes by
// deleteLater because the call may stem from a button inside it, such as the error card's retry.
void IdCardScreen::setBody(QWidget *widget, Shows shows)
{
    if (m_bodyWidget) {
        m_bodyHolder->removeWidget(m_bodyWidget);
        m_bodyWidget->deleteLater();
    }
    m_bodyWidget = widget;
    m_shows = shows;
    m_bodyHolder->addWidget(widget);
}

// Also sets m_card, m_save and m_share, which belong to the returned page and go with it; refresh
// clears them before it shows another kind of body.
QWidget *IdCardScreen::buildCardPage(const MyProfile &profile)
{
    auto *column = new QWidget;
    column->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(column);
    // The card's own shadow room stands in for part of the padding.
    layout->setContentsMargins(16, 18, 16, 32);
    layout->setSpacing(0);
    m_card = new IdCard(profile);
    layout->addWidget(m_card, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    // The page paints the card's shadow, which reaches past the card.
    connect(m_card, &IdCard::turned, this, qOverload<>(&QWidget::update));

    auto *hint = new QWidget;
    auto *hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(6);
    auto *icon = new VuvIcon(kTouchIcon, 16);
    icon->setColorRole(&ColorRoles::onSurfaceVariant);
    auto *hintText = new VuvLabel(QStringLiteral("Tap the card to flip"), vuvText(12.5, {.weight = 600}));
    // The page's tinted ground behind the hint takes the muted colour below
    // 4.5:1 on wide windows; the full text colour reads there.
    hintText->setColorRole(&ColorRoles::onSurface);
    hintRow->addWidget(icon);
    hintRow->addWidget(hintText);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addSpacing(16);

    m_save = new VuvButton(QStringLiteral("Save image"), VuvButtonVariant::primary, VuvButtonSize::medium);
    m_save->setIcon(icons::download);
    // Both buttons run the same coroutine; the flag alone tells saving from sharing.
    m_save->setOnPressed([this] { runDetached(this, exportImage(false)); });
    m_share = new VuvButton(QStringLiteral("Share"), VuvButtonVariant::secondary, VuvButtonSize::medium);
    m_share->setIcon(kIdCardScreenShareIcon);
    m_share->setOnPressed([this] { runDetached(this, exportImage(true)); });
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(8);
    buttonRow->addWidget(m_save);
    buttonRow->addWidget(m_share);
    layout->addWidget(buttons, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = scrollingPage(page, column);
    // The scroll area and its viewport lie between the page and the card. Filled, they would cover
    // the gradient and the shadow that paintEvent draws on the page.
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    pageLayout->addWidget(scroll);
    return page;
}

// A value is tested first, so a state that holds both a value and an error keeps the card on
// screen.
void IdCardScreen::refresh()
{
    if (m_value.hasValue()) {
        // Updating the card in place keeps the side it is turned to and the scroll position; a
        // rebuilt page would start again on the front.
        if (m_card && m_shows == Shows::card) {
            m_card->setProfile(m_value.value());
            return;
        }
        setBody(buildCardPage(m_value.value()), Shows::card);
        return;
    }
    // Cleared before setBody discards the page, so that paintEvent, png and setExporting do not
    // reach for widgets about to be deleted.
    m_card = nullptr;
    m_save = nullptr;
    m_share = nullptr;
    if (m_value.hasError()) {
        // Being offline changes only the title; the message comes from errorMessage in both cases.
        const QString title = errorAs<NetworkError>(m_value.error()).has_value()
                                  ? QStringLiteral("You're offline")
                                  : QStringLiteral("Couldn't load your ID card");
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->addWidget(StateCard::error(errorMessage(m_value.error()), title, [this] {
            if (ProviderContainer *c = container())
                c->invalidate(myProfileProvider);
        }));
        layout->addStretch(1);
        setBody(box, Shows::error);
        return;
    }
    // A repeated loading state keeps the skeleton already there, as a new DelayedReveal would
    // begin its delay again. The body is tested too, since the first call has none yet.
    if (m_shows == Shows::loading && m_bodyWidget)
        return;
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 18, 16, 16);
    // The placeholder has the card's size and the same 18 px top margin as the card page, so the
    // card appears where the skeleton stood.
    layout->addWidget(new DelayedReveal(new Skeleton(int(kIdCardSize.width()), int(kIdCardSize.height()), 24)), 0,
                      Qt::AlignHCenter);
    layout->addStretch(1);
    setBody(box, Shows::loading);
}

// Encodes the card as it is drawn at this moment, even in the middle of a turn. Empty when there
// is no card or the encoding fails, which exportImage takes as a reason to stop.
QByteArray IdCardScreen::png() const
{
    if (!m_card)
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!m_card->image().save(&buffer, "PNG"))
        return {};
    return bytes;
}

// For code E042 with the back shown, safeFileName is given "ID-E042-back.png"; without a profile
// the name is empty.
QString IdCardScreen::imageFileName() const
{
    if (!m_value.hasValue())
        return {};
    const bool back = m_card && m_card->showsBack();
    // The code comes from the server: it names a file only once made safe.
    return safeFileName(QStringLiteral("ID-") + m_value.value().employee.code +
                        (back ? QStringLiteral("-back") : QString()) + QStringLiteral(".png"));
}

// The save button shows the progress for either kind of export, while the share button loses its
// handler and gets it back afterwards. That handler must stay the same as the one set in
// buildCardPage.
void IdCardScreen::setExporting(bool exporting)
{
    m_exporting = exporting;
    if (m_save)
        m_save->setLoading(exporting);
    if (m_share)
        m_share->setOnPressed(exporting ? std::function<void()>()
                                        : std::function<void()>([this] { runDetached(this, exportImage(true)); }));
}

QCoro::Task<void> IdCardScreen::exportImage(bool share)
{
    // Nothing suspends between this test and setExporting(true), so a second press finds the flag
    // already set.
    if (m_exporting || !m_value.hasValue())
        co_return;
    // The screen may be closed while the export waits. After the co_await, `this` may be gone, so
    // only `self` tells whether the buttons can still be reset.
    const QPointer<IdCardScreen> self(this);
    setExporting(true);
    const QByteArray bytes = png();
    if (bytes.isEmpty()) {
        setExporting(false);
        co_return;
    }
    // The profile, name and picture are all taken before the wait, so a refresh in the meantime
    // cannot mix two states in one export.
    const MyProfile profile = m_value.value();
    const QString name = imageFileName();
    const QString text =
        profile.employee.name + QStringLiteral(" · ") + profile.company.name + QStringLiteral(" ID card");
    auto exporting = shareOrSave(
        this, container(), share,
        {.bytes = bytes, .fileName = name, .typeLabel = QStringLiteral("Image"), .mimeType = kPng, .shareText = text});
    co_await std::move(exporting);
    if (self)
        setExporting(false);
}

} // namespace vuv::employee
