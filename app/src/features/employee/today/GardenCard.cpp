#include "features/employee/today/GardenCard.h"

#include "dates/DatePattern.h"
#include "features/employee/garden/Flower.h"
#include "features/employee/garden/SeedPacket.h"
#include "features/employee/garden_art/Ambience.h"
#include "features/employee/garden_art/GardenPalette.h"
#include "features/employee/garden_art/GardenPlant.h"
#include "features/employee/garden_art/Looping.h"
#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "features/employee/widgets/EmpColors.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/haptics/Haptics.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/FocusRing.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <numbers>

using namespace std::chrono_literals;

namespace vuv::employee {

// The streak pill: a flame that flickers, and the streak's days.
class StreakChip : public QWidget
{
public:
    explicit StreakChip(QWidget *parent)
        : QWidget(parent), m_loop(new Looping(this, {.period = 1400ms, .repaintOwner = false}))
    {
        setFixedHeight(28);
        // Only the flame moves: its box turned by up to 5° and grown by 15 %.
        connect(m_loop, &Looping::valueChanged, this,
                [this] { update(kFlame.adjusted(-4, -4, 4, 4).toAlignedRect()); });
        followTheme(this);
    }
    void setText(const QString &text)
    {
        m_text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        const QSizeF size = TextBlock::measure(m_text, style(), 1e6, false);
        return {int(std::ceil(10 + 17 + 3 + size.width() + 12)), 28};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = VuvThemeX::colors();
        const QColor fill = c.isDark() ? c.surfaceContainerHigh : QColor(Qt::white);
        // The pill and its text stay as they are while the flame flickers on
        // every frame: they are painted once and copied.
        m_still.draw(p, size(),
                     m_text + QLatin1Char('|') + QString::number(fill.rgba()) + QLatin1Char('|') +
                         QString::number(c.tertiary.rgba()),
                     [&](QPainter &q) {
                         q.setPen(Qt::NoPen);
                         q.setBrush(fill);
                         q.drawRoundedRect(rect(), 14, 14);
                         TextBlock::paint(q, QRectF(29, 0, width() - 29 - 10, height()), m_text, style(), c.tertiary,
                                          false, Qt::AlignVCenter | Qt::AlignLeft);
                     });
        // The turn and the growth go in steps of a 48th of their range, a
        // few hundredths of a pixel at the flame's tip: each look is painted
        // once and copied from then on, like the swaying figures.
        constexpr qreal kSteps = 48;
        const qreal s = std::round(kSteps * (1 - std::cos(2 * std::numbers::pi * m_loop->value())) / 2) / kSteps;
        const QRectF flame = kFlame;
        const QColor ink = c.isDark() ? VuvThemeX::vuv().accent() : QColor(0xFFE9821A);
        const auto paintFlame = [&](QPainter &q) {
            q.translate(flame.center());
            q.rotate(10 * s - 5);
            q.scale(1 + 0.15 * s, 1 + 0.15 * s);
            q.translate(-flame.center());
            // Filled from the glyph's outline, which the font engine would
            // otherwise render for every turn.
            const qreal size = 17;
            q.translate(flame.center().x() - size / 2, flame.center().y() + size / 2);
            q.fillPath(textPath(VuvIcon::font(size, true), QString::fromUcs4(&kFlameIcon, 1)), ink);
        };
        const QString key = QStringLiteral("vuv-flame|%1|%2").arg(ink.rgba()).arg(int(std::lround(s * kSteps)));
        if (!drawCachedFrame(p, flame.adjusted(-4, -4, 4, 4), key, paintFlame)) {
            p.save();
            paintFlame(p);
            p.restore();
        }
    }

private:
    static constexpr QRectF kFlame{9, 5.5, 17, 17};
    static constexpr char32_t kFlameIcon = 0xEF55;
    LayerCache m_still;
    static TextStyle style() { return vuvText(12, {.weight = 800, .tabularFigures = true}); }
    Looping *m_loop;
    QString m_text;
};

namespace {

// The month's bouquet: one cell per working day of the frame.
class BouquetCells : public QWidget
{
public:
    explicit BouquetCells(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(7);
        setAccessibleName({});
        followTheme(this);
    }
    void setCounts(int frame, int blooms)
    {
        m_frame = frame;
        m_blooms = blooms;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_frame <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const ColorRoles &c = VuvThemeX::colors();
        const qreal cell = (width() - 2.0 * (m_frame - 1)) / m_frame;
        for (int i = 0; i < m_frame; ++i) {
            QColor fill;
            if (i == 0)
                fill = c.isDark() ? QColor(0xFF3CC27E) : QColor(0xFF22A060);
            else if (i < m_blooms)
                fill = VuvThemeX::vuv().accent();
            else
                fill = c.isDark() ? c.surfaceContainerHighest : QColor(Qt::white);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(i * (cell + 2), 0, cell, 7), 3.5, 3.5);
        }
    }

private:
    int m_frame = 0;
    int m_blooms = 0;
};

// The stage places its figures whenever its size changes.
class Stage : public QWidget
{
public:
    Stage(std::function<void()> onResize, QWidget *parent) : QWidget(parent), m_onResize(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_onResize();
    }

private:
    std::function<void()> m_onResize;
};

// A block painted in one colour with rounded corners.
class Block : public QWidget
{
public:
    Block(std::function<QColor()> fill, QWidget *parent) : QWidget(parent), m_fill(std::move(fill))
    {
        followTheme(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill());
        p.drawRoundedRect(rect(), 16, 16);
    }

private:
    std::function<QColor()> m_fill;
};

const QList<Firefly> kFlies{{0.12, 0.18, 3.2, 0.0}, {0.78, 0.3, 2.6, 0.6}, {0.4, 0.52, 3.8, 1.2},
                            {0.88, 0.62, 2.9, 0.3}, {0.22, 0.7, 3.4, 1.6}, {0.6, 0.12, 2.8, 0.9}};

constexpr int kStageHeight = 250;
// The bubble's widest at the desktop's normal text.
constexpr int kBubbleWidth = 200;

QColor wfhText()
{
    return VuvThemeX::vuv().attendance(AttendanceCode::wfhFull).fg;
}

TintButtonLook fileLook()
{
    const EmpColors::Pair cta = EmpColors::gardenCta();
    return {.fill = cta.fill,
            .foreground = cta.text,
            .leading = 0xE798,
            .height = 54,
            .fontSize = 16,
            .glow = QColor(0x800E6B3D)};
}

} // namespace

GardenCard::GardenCard(std::function<void()> onFile, std::function<void()> onView, QWidget *parent)
    : QWidget(parent), m_onFile(std::move(onFile)), m_onView(std::move(onView))
{
    followTheme(this);
    m_flies = new Fireflies(kFlies, this);

    // Header: the pot and its blooms, the streak and the shields.
    m_pot = new VuvLabel({}, vuvText(11.5, {.weight = 800, .tracking = 0.06}), this);
    m_blooms = new VuvLabel({}, vuvText(21, {.weight = 800, .tracking = -0.01, .tabularFigures = true}), this);
    m_streakChip = new StreakChip(this);
    m_shieldIcon = new VuvIcon(0xF1AD, 14, this);
    m_shield = new VuvLabel({}, vuvText(11, {.weight = 700}), this);
    auto *potLines = m_potLines = new QVBoxLayout;
    potLines->setContentsMargins(0, 0, 0, 0);
    potLines->setSpacing(2);
    potLines->addWidget(m_pot);
    potLines->addWidget(m_blooms);
    auto *shieldRow = m_shieldRow = new QHBoxLayout;
    shieldRow->setContentsMargins(0, 0, 0, 0);
    shieldRow->setSpacing(3);
    shieldRow->addStretch(1);
    shieldRow->addWidget(m_shieldIcon);
    shieldRow->addWidget(m_shield);
    auto *streakColumn = m_streakColumn = new QVBoxLayout;
    streakColumn->setContentsMargins(0, 0, 0, 0);
    streakColumn->setSpacing(4);
    streakColumn->addWidget(m_streakChip, 0, Qt::AlignRight);
    streakColumn->addLayout(shieldRow);
    auto *header = m_header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addLayout(potLines, 1);
    header->addLayout(streakColumn);

    // Stage: plant, perch, mascot and bubble at fixed places.
    m_stage = new Stage([this] { placeStage(); }, this);
    m_stage->setFixedHeight(kStageHeight);
    m_plant = new GardenPlant(Flower::ofMonth(1), {}, m_stage);
    m_perch = new Perch(150, m_stage);
    m_revov = new TappableRevov(
        RevovMood::open, std::nullopt, [this] { tapped(); }, true, {}, m_stage);
    m_revov->setFocusPolicy(Qt::StrongFocus);
    m_bubble = new SpeechBubble({}, kBubbleWidth, m_stage);
    m_bubble->setAccessibleDescription(QStringLiteral("live"));
    // A new line's cross-fade ends with the bubble at the new line's size.
    m_bubble->installEventFilter(this);

    // Bouquet.
    m_bouquetTitle = new VuvLabel({}, vuvText(12, {.weight = 700}), this);
    m_bouquetCount = new VuvLabel({}, vuvText(12, {.tabularFigures = true}), this);
    m_bouquetCount->setColorRole(&ColorRoles::onSurfaceVariant);
    m_cells = new BouquetCells(this);
    auto *bouquetRow = m_bouquetRow = new QHBoxLayout;
    bouquetRow->setContentsMargins(0, 0, 0, 0);
    bouquetRow->addWidget(m_bouquetTitle);
    bouquetRow->addStretch(1);
    bouquetRow->addWidget(m_bouquetCount);

    // Call to action: one of three.
    m_file = new TintButton({}, fileLook(), this);
    m_file->setOnPressed([this] {
        if (m_onFile)
            m_onFile();
    });

    m_filedRow = new Block(
        [] { return VuvThemeX::colors().isDark() ? VuvThemeX::colors().surfaceContainerHigh : QColor(Qt::white); },
        this);
    m_filedRow->setMinimumHeight(54);
    m_filedIcon = new VuvIcon(0xF0BE, 22, m_filedRow);
    m_filedIcon->setFill(true);
    m_filedText = new VuvLabel({}, vuvText(13.5, {.weight = 700}), m_filedRow);
    m_filedText->setWordWrap(true);
    m_filedText->setMaximumLines(2);
    m_view = new VuvButton(QStringLiteral("View"), VuvButtonVariant::ghost, VuvButtonSize::small, m_filedRow);
    m_view->setMinimumSize(48, 40);
    m_view->setOnPressed([this] {
        // A report sent back leads to its fix, as its own page does.
        const std::function<void()> &go = m_data.filed.leadsToFix() ? m_onFile : m_onView;
        if (go)
            go();
    });
    auto *filedLayout = new QHBoxLayout(m_filedRow);
    filedLayout->setContentsMargins(14, 6, 6, 6);
    filedLayout->setSpacing(10);
    filedLayout->addWidget(m_filedIcon);
    filedLayout->addWidget(m_filedText, 1);
    filedLayout->addWidget(m_view);

    m_awayBlock = new QWidget(this);
    auto *awayFill = new Block([] { return VuvThemeX::vuv().attendance(AttendanceCode::wfhFull).fill; }, m_awayBlock);
    awayFill->setMinimumHeight(54);
    auto *beach = new VuvIcon(0xEB3E, 20, awayFill);
    beach->setColor(wfhText());
    m_awayText = new VuvLabel({}, vuvText(14, {.weight = 700}), awayFill);
    m_awayText->setWordWrap(true);
    auto *awayRow = new QHBoxLayout(awayFill);
    awayRow->setContentsMargins(14, 8, 14, 8);
    awayRow->setSpacing(8);
    awayRow->addWidget(beach);
    awayRow->addWidget(m_awayText, 1);
    m_fileAnyway = new VuvButton(QStringLiteral("File a report anyway"), VuvButtonVariant::ghost, VuvButtonSize::small,
                                 m_awayBlock);
    m_fileAnyway->setOnPressed([this] {
        if (m_onFile)
            m_onFile();
    });
    auto *awayColumn = new QVBoxLayout(m_awayBlock);
    awayColumn->setContentsMargins(0, 0, 0, 0);
    awayColumn->setSpacing(4);
    awayColumn->addWidget(awayFill);
    awayColumn->addWidget(m_fileAnyway, 0, Qt::AlignRight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(m_stage);
    column->addSpacing(8);
    column->addLayout(bouquetRow);
    column->addSpacing(5);
    column->addWidget(m_cells);
    column->addSpacing(16);
    column->addWidget(m_file);
    column->addWidget(m_filedRow);
    column->addWidget(m_awayBlock);
    m_flies->lower();
    connect(&theme(), &Theme::changed, this, [this] {
        recolour();
        // The desktop's text size sets the bubble's.
        placeStage();
    });
}

void GardenCard::setData(const GardenCardData &data)
{
    m_data = data;
    const GardenModel &m = data.model;
    const bool bloomed = data.filed.shown(m);
    const QString month = DatePattern(u"MMMM").format(m.today);

    m_pot->setText(month.toUpper() + QStringLiteral(" POT"));
    m_blooms->setText(plural(m.bloomsThisMonth, QStringLiteral("bloom")));
    m_streakChip->setText(QStringLiteral("%1-day streak").arg(m.streak));
    m_shield->setText(shieldLine(m));

    m_plant->setFlower(Flower::ofMonth(m.today.month()));
    m_plant->setHead(bloomed ? BudState::bloom : BudState::bud);
    m_plant->setPotLabel(data.firstName);
    m_plant->setWatered(data.freshWatering);
    m_revov->art().setMood(moodFor(m));
    const Cosmetic *cap = data.prefs.equipped ? Cosmetic::byId(*data.prefs.equipped) : nullptr;
    m_revov->art().setCap(cap ? std::optional(*cap) : std::nullopt);
    m_revov->setLabel(data.prefs.pet() + QStringLiteral(", your parakeet. Tap to chat."));
    showSpeech();

    m_bouquetTitle->setText(bouquetTitle(m));
    m_bouquetCount->setText(bouquetCount(m));
    static_cast<BouquetCells *>(m_cells)->setCounts(m.frame, m.bloomsThisMonth);

    const bool away = !bloomed && (m.context == TodayContext::leave || m.context == TodayContext::off);
    m_filedRow->setVisible(bloomed);
    m_awayBlock->setVisible(away);
    m_file->setVisible(!bloomed && !away);
    m_file->setLabel(m.context == TodayContext::missed ? QStringLiteral("File today · open the bud")
                                                       : QStringLiteral("File today's DPR · open the bud"));
    m_filedIcon->setIcon(data.filed.leadsToFix() ? 0xE166 : data.filed.pending() ? 0xEA0A : 0xF0BE);
    m_filedText->setText(data.filed.text());
    m_view->setLabel(data.filed.leadsToFix() ? QStringLiteral("Fix and resubmit") : QStringLiteral("View"));
    m_awayText->setText(awayText(m));
    recolour();
    placeRows();
    placeStage();
}

// The colours that differ between the themes are set again on every change of
// theme: a label keeps the colour it was given.
void GardenCard::recolour()
{
    const ColorRoles &c = VuvThemeX::colors();
    m_pot->setTextStyle(
        vuvText(11.5, {.weight = 800,
                       .color = c.isDark() ? c.primary : VuvThemeX::vuv().status(TaskStatus::inProgress).fg,
                       .tracking = 0.06}));
    m_shieldIcon->setColor(wfhText());
    m_shield->setTextStyle(vuvText(11, {.weight = 700, .color = wfhText()}));
    m_filedIcon->setColor(m_data.filed.leadsToFix() ? VuvThemeX::vuv().status(TaskStatus::delayed).fg
                          : m_data.filed.pending()  ? c.tertiary
                                                    : VuvThemeX::vuv().status(TaskStatus::completed).fg);
    m_awayText->setTextStyle(vuvText(14, {.weight = 700, .color = wfhText()}));
    m_file->setLook(fileLook());
}

void GardenCard::tapped()
{
    Haptics::instance().light();
    ++m_tapIndex;
    showSpeech();
}

void GardenCard::showSpeech()
{
    m_bubble->setText(speech());
    m_bubble->setAccessibleName(m_data.prefs.pet() + QStringLiteral(" says: ") + speech());
    m_bubble->adjustSize();
    placeStage();
}

QString GardenCard::speech() const
{
    if (m_tapIndex < 0)
        return bubble(m_data.model, m_data.firstName, m_data.filed);
    const QStringList lines = tapLines(m_data.model, m_data.wateredBy);
    return lines.at(m_tapIndex % lines.size());
}

//   ┌──────────────────────────────────────┐  the bubble at the top right
//   │                    ╭───────────────╮ │  while it fits above the bird;
//   │  ╭─────╮           │ speech        │ │  else beside it, clear of the
//   │  │plant│           ╰──────────────╯  │  plant; else above it with the
//   │  │     │               (bird)        │  stage grown by what it lacks
//   │  ╰─────╯ ══════════════ perch        │
//   └──────────────────────────────────────┘
void GardenCard::placeStage()
{
    // Placing resizes the bubble, which asks for a place again.
    if (m_placing)
        return;
    const QScopedValueRollback placing(m_placing, true);
    const int w = m_stage->width();
    // Room between the bubble and what it must not cover: the bird's box
    // with its focus ring around it, and the plant.
    constexpr int gap = 2 + int(FocusRing::width);
    const QRect bird(QPoint(w - 22 - RevovArt::kCanvas.width(), kStageHeight - 36 - RevovArt::kCanvas.height()),
                     RevovArt::kCanvas);
    const QRect clear = bird.adjusted(-gap, -gap, 0, 0);
    const QRect plant(QPoint(4, kStageHeight - GardenPlant::kCanvas.height()), GardenPlant::kCanvas);
    // A larger desktop text keeps the designed words to a line where the stage has the room.
    const int designed = std::min(w - 8, int(std::lround(kBubbleWidth * textScale())));
    m_bubble->setMaxWidth(std::max(1, designed));
    QPoint at(w - 4 - m_bubble->width(), 0);
    int lacking = 0;
    // Until a layout has given the stage its width, its height asks for nothing more.
    if (m_stage->testAttribute(Qt::WA_Resized) && m_bubble->height() > clear.top()) {
        const int beside = clear.left() - (plant.right() + 1 + gap);
        m_bubble->setMaxWidth(std::max(1, std::min(designed, beside)));
        if (beside >= kBubbleWidth * 0.6 && m_bubble->height() <= bird.center().y() && m_bubble->width() <= beside) {
            at = QPoint(clear.left() - m_bubble->width(), 0);
        } else {
            m_bubble->setMaxWidth(std::max(1, designed));
            at = QPoint(w - 4 - m_bubble->width(), 0);
            lacking = m_bubble->height() - clear.top();
        }
    }
    // What the bubble lacks above the bird, the stage adds at its top: the
    // figures keep their places from its foot.
    if (m_stage->minimumHeight() != kStageHeight + lacking)
        m_stage->setFixedHeight(kStageHeight + lacking);
    const int h = kStageHeight + lacking;
    m_plant->adjustSize();
    m_plant->placeCanvasAt(QPoint(4, h - GardenPlant::kCanvas.height()));
    m_perch->adjustSize();
    m_perch->placeCanvasAt(QPoint(w - 150, h - 30 - m_perch->canvasSize().height()));
    m_revov->placeCanvasAt(QPoint(w - 22 - RevovArt::kCanvas.width(), h - 36 - RevovArt::kCanvas.height()));
    m_bubble->move(at);
    m_bubble->raise();
}

bool GardenCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bubble && event->type() == QEvent::Resize)
        placeStage();
    return QWidget::eventFilter(watched, event);
}

void GardenCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_flies->setGeometry(rect());
    placeRows();
    placeStage();
}

// The pot beside the streak, the bouquet's name beside its count, while both
// fit; on a narrow card at a larger desktop text each pair goes one under
// the other, as words would wrap, rather than cut either.
void GardenCard::placeRows()
{
    const QMargins margins = layout()->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    constexpr int gap = 12;
    const int pot = std::max(m_pot->sizeHint().width(), m_blooms->sizeHint().width());
    const bool headerStacked = pot + gap + m_streakColumn->sizeHint().width() > room;
    const bool bouquetStacked = m_bouquetTitle->sizeHint().width() + gap + m_bouquetCount->sizeHint().width() > room;
    if (headerStacked != (m_header->direction() == QBoxLayout::TopToBottom)) {
        m_header->setDirection(headerStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_header->setSpacing(headerStacked ? 8 : -1);
        m_streakColumn->setAlignment(m_streakChip, headerStacked ? Qt::AlignLeft : Qt::AlignRight);
        // The stretch before the shields keeps them at the right edge beside
        // the pot; under it they start at the left, as the streak does.
        if (QSpacerItem *stretch = m_shieldRow->itemAt(0)->spacerItem())
            stretch->changeSize(0, 0, headerStacked ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                                QSizePolicy::Minimum);
        m_shieldRow->invalidate();
        m_streakColumn->setAlignment(m_shieldRow, headerStacked ? Qt::AlignLeft : Qt::Alignment());
    }
    if (bouquetStacked != (m_bouquetRow->direction() == QBoxLayout::TopToBottom)) {
        m_bouquetRow->setDirection(bouquetStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_bouquetRow->setSpacing(bouquetStacked ? 2 : -1);
    }
}

void GardenCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = VuvThemeX::colors().isDark();
    // Every frame of the ambient motions repaints a little of this background.
    m_background.draw(p, size(), dark ? QStringLiteral("dark") : QStringLiteral("light"), [this, dark](QPainter &q) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 28, 28);
        q.fillPath(clip, gardenGradient(QRectF(rect()), dark));
    });
}

QString GardenCard::potLabel() const
{
    return m_pot->text();
}
QString GardenCard::bloomsLabel() const
{
    return m_blooms->text();
}
QString GardenCard::streakLabel() const
{
    return m_streakChip->text();
}
QString GardenCard::shieldText() const
{
    return m_shield->text();
}
QString GardenCard::bouquetTitleText() const
{
    return m_bouquetTitle->text();
}
QString GardenCard::bouquetCountText() const
{
    return m_bouquetCount->text();
}

QString GardenCard::actionText() const
{
    if (!m_filedRow->isHidden())
        return m_filedText->text();
    if (!m_awayBlock->isHidden())
        return m_awayText->text();
    return m_file->label();
}

QWidget *GardenCard::fileButton() const
{
    return m_file;
}

} // namespace vuv::employee
