#include "features/employee/account/AccountParts.h"

#include "theme/Theme.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace vuv::employee {

namespace {

class StatTile : public QWidget
{
public:
    StatTile(char32_t icon, const QString &label, std::function<StateColors()> colours, QWidget *parent)
        : QWidget(parent), m_colours(std::move(colours)), m_label(label)
    {
        m_icon = new VuvIcon(icon, 22, this);
        m_value = new VuvLabel({}, vuvText(20, {.weight = 800, .tabularFigures = true}), this);
        m_caption = new VuvLabel(label, vuvText(11, {.weight = 700}), this);
        m_caption->setWordWrap(true);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(0);
        column->addWidget(m_icon, 0, Qt::AlignLeft);
        column->addSpacing(2);
        column->addWidget(m_value);
        column->addWidget(m_caption);
        followTheme(this);
        recolour();
        connect(&theme(), &Theme::changed, this, [this] { recolour(); });
    }
    void setValue(const QString &value)
    {
        m_value->setText(value);
        setAccessibleName(value + u' ' + m_label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colours().fill);
        p.drawRoundedRect(rect(), 16, 16);
    }
    // The row does not ask the tiles their height for a new width when the
    // window narrows, so a caption that wraps claims its second line itself.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int left = width() - 24;
        if (left > 0)
            m_caption->setMinimumHeight(m_caption->heightForWidth(left));
    }

private:
    void recolour()
    {
        const QColor fg = m_colours().fg;
        m_icon->setColor(fg);
        m_value->setTextStyle(vuvText(20, {.weight = 800, .color = fg, .tabularFigures = true}));
        m_caption->setTextStyle(vuvText(11, {.weight = 700, .color = fg}));
    }

    std::function<StateColors()> m_colours;
    QString m_label;
    VuvIcon *m_icon;
    VuvLabel *m_value;
    VuvLabel *m_caption;
};

} // namespace

GameStats::GameStats(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_tiles << new StatTile(
                   0xF1AD, QStringLiteral("Shields"),
                   [] { return VuvThemeX::vuv().attendance(AttendanceCode::wfhFull); }, this)
            << new StatTile(
                   0xE91F, QStringLiteral("Words learned"),
                   [] { return VuvThemeX::vuv().status(TaskStatus::completed); }, this)
            << new StatTile(
                   0xE3D3, QStringLiteral("Album"),
                   [] { return VuvThemeX::vuv().attendance(AttendanceCode::unpaidLeave); }, this);
    for (QWidget *tile : m_tiles)
        row->addWidget(tile, 1);
}

void GameStats::setModel(const GardenModel &model)
{
    static_cast<StatTile *>(m_tiles[0])->setValue(QString::number(model.shieldsLeft));
    static_cast<StatTile *>(m_tiles[1])->setValue(QString::number(model.words));
    static_cast<StatTile *>(m_tiles[2])->setValue(QStringLiteral("%1/12").arg(model.albumCollected()));
}

QStringList GameStats::tileNames() const
{
    QStringList names;
    for (QWidget *tile : m_tiles)
        names << tile->accessibleName();
    return names;
}

PrivacyNote::PrivacyNote(QWidget *parent) : QWidget(parent)
{
    auto *icon = new VuvIcon(0xF013, 20, this);
    icon->setColor(VuvThemeX::vuv().status(TaskStatus::inProgress).fg);
    auto *label = new VuvLabel(text, vuvText(12.5, {.line = 18}), this);
    label->setWordWrap(true);
    const auto recolour = [icon, label] {
        icon->setColor(VuvThemeX::vuv().status(TaskStatus::inProgress).fg);
        label->setTextStyle(
            vuvText(12.5, {.color = SurfaceX::isDark() ? VuvThemeX::colors().onSurfaceVariant : QColor(0xFF45435A),
                           .line = 18}));
    };
    recolour();
    connect(&theme(), &Theme::changed, this, recolour);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    followTheme(this);
}

void PrivacyNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(VuvThemeX::colors().surfaceContainerLow);
    p.drawRoundedRect(rect(), 16, 16);
}

} // namespace vuv::employee
