#include "features/staff/widgets/import/ImportWizard.h"

#include "documents/Files.h"
#include "features/staff/widgets/DashedBorder.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/import/ImportWizardParts.h"
#include "features/staff/widgets/import/PunchFile.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "platform/async/OffThread.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Pressable.h"
#include "ui/SmallSpinner.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace vuv::staff {

// The first step: a dashed zone that opens the file dialog.
class UploadZone : public Pressable
{
public:
    explicit UploadZone(ImportWizard *wizard) : m_wizard(wizard), m_hot(new AnimatedValue(this))
    {
        followTheme(this);
        // The hint wraps, so on a phone the zone narrows with the window
        // rather than holding the wizard at the hint's one-line width; at a
        // larger text it grows past its height to show the lines whole.
        setMinimumHeight(220);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        setMinimumWidth(0);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Choose the biometric CSV"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(10);
        column->addStretch(1);
        column->addWidget(new IconTile(
                              importIcon::uploadFile,
                              [] {
                                  return std::pair{theme().colors().primaryContainer, theme().colors().primary};
                              },
                              64, 20, 32),
                          0, Qt::AlignHCenter);
        // On a phone at a larger text the title takes a second line.
        column->addWidget(importWizardTitle(QStringLiteral("Choose the biometric CSV"), vuvText(16, {.weight = 800})),
                          0, Qt::AlignHCenter);
        auto *hint =
            importWizardLabel(QString::fromUtf8("Click to browse \u00b7 eSSL, ZKTeco and Realtime exports work"),
                              vuvText(13), &ColorRoles::onSurfaceVariant);
        hint->setAlignment(Qt::AlignHCenter);
        hint->setWordWrap(true);
        column->addWidget(hint);
        column->addStretch(1);
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        const HrTones tones = HrTonesX::hr();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath area;
        area.addRoundedRect(QRectF(rect()), 20, 20);
        p.fillPath(area, mix(c.surface, tones.selected, m_hot->value()));
        paintDashedBorder(p, QRectF(rect()), 20, isHovered() ? c.primary : tones.selectedOutline);
    }
    void interactionUpdated() override
    {
        m_wizard->setHovering(isHovered());
        ringOutside(20);
        const qreal target = isHovered() ? 1 : 0;
        if (target != m_hot->target())
            m_hot->animateTo(target, motion::surfaceMs, standardEasing());
        update();
    }

private:
    ImportWizard *m_wizard;
    AnimatedValue *m_hot;
};

QWidget *ImportWizard::uploadStep()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *zone = new UploadZone(this);
    zone->setOnPressed([this] { pick(); });
    m_zone = zone;
    column->addWidget(zone);
    // While a chosen file is read: its name and how far the reading is.
    m_readingLine = new QWidget;
    auto *line = importWizardRow(8);
    m_readingLine->setLayout(line);
    line->addStretch(1);
    line->addWidget(new SmallSpinner(16), 0, Qt::AlignVCenter);
    m_readingText = importWizardLabel(QString(), vuvText(13, {.weight = 600}), &ColorRoles::onSurfaceVariant);
    m_readingText->setObjectName(QStringLiteral("readingProgress"));
    line->addWidget(m_readingText);
    line->addStretch(1);
    column->addWidget(m_readingLine);
    setReading(m_readingName, m_readProgress);
    if (!m_reading)
        m_readingLine->hide();
    return box;
}

void ImportWizard::setReading(const QString &name, int percent)
{
    m_readingName = name;
    m_readProgress = percent;
    if (m_readingText)
        m_readingText->setText(QStringLiteral("Reading %1 \u00b7 %2%").arg(name).arg(percent));
    if (m_readingLine)
        m_readingLine->setVisible(m_reading);
}

void ImportWizard::stopReading()
{
    m_reading = false;
    if (m_readingLine)
        m_readingLine->hide();
}

void ImportWizard::pick()
{
    // One file at a time: a second choice while one is read would race it.
    if (m_step == upload && !m_reading)
        runDetached(this, picking());
}

QCoro::Task<void> ImportWizard::picking()
{
    setError({});
    QPointer<ImportWizard> self(this);
    FileDialogs *dialogs = container() ? container()->read(fileDialogsProvider) : nullptr;
    if (!dialogs) {
        setError(QStringLiteral("Choosing files is not available here."));
        co_return;
    }
    QList<FileTypeGroup> groups{FileTypeGroup{QStringLiteral("CSV"), {QStringLiteral("csv"), QStringLiteral("txt")}}};
    auto choosing = attempt([dialogs, groups] { return dialogs->openFile(QStringLiteral("Open"), groups); });
    const Attempt<std::optional<QString>> picked = co_await std::move(choosing);
    if (!self)
        co_return;
    if (picked.error) {
        setError(QStringLiteral("Couldn't read that file: ") + importWizardFailureText(picked.error));
        co_return;
    }
    if (!*picked.value)
        co_return;
    const QString path = **picked.value;
    const QString name = QFileInfo(path).fileName();
    m_reading = true;
    setReading(name, 0);
    // The file is read, decoded and split on a thread of its own, so a large
    // or hostile one never holds the window; its progress comes back queued
    // and is dropped when the wizard is gone.
    const QPointer<ImportWizard> listener(this);
    auto reading = attempt([path, listener] {
        return offThread([path, listener] {
            return readPunchFile(path, [listener, last = -1](int percent) mutable {
                if (percent == last)
                    return;
                last = percent;
                QMetaObject::invokeMethod(
                    qApp,
                    [listener, percent] {
                        if (listener && listener->m_reading)
                            listener->setReading(listener->m_readingName, percent);
                    },
                    Qt::QueuedConnection);
            });
        });
    });
    Attempt<PunchFileRead> read = co_await std::move(reading);
    if (!self)
        co_return;
    stopReading();
    if (read.error) {
        setError(QStringLiteral("Couldn't read that file: ") + importWizardFailureText(read.error));
        co_return;
    }
    if (!read.value->sheet) {
        setError(read.value->error);
        co_return;
    }
    load(name, std::move(*read.value->sheet), read.value->windows1252);
}

void ImportWizard::load(const QString &name, PunchSheet sheet, bool windows1252)
{
    QList<ColumnRole> roles;
    QList<bool> settled;
    const QStringList first = sheet.row(0);
    for (int i = 0; i < sheet.header.size(); ++i) {
        std::optional<ColumnRole> guess = guessRole(sheet.header.at(i), first.value(i));
        // The first row alone does not say the order of its date (01/06/2026
        // reads both ways): the file's rows do.
        if (guess && (guess == ColumnRole::dateDmy || guess == ColumnRole::dateMdy) && sheet.dates.asked)
            guess = sheet.dates.order;
        roles.append(guess.value_or(ColumnRole::ignore));
        settled.append(guess.has_value());
    }
    m_fileName = name;
    m_skippedLines = int(sheet.leftOut.size());
    m_sheet = std::move(sheet);
    m_windows1252 = windows1252;
    m_sent = {};
    m_roles = roles;
    m_settled = settled;
    m_byHand = QList<bool>(roles.size(), false);
    syncDates();
    m_step = mapColumns;
    m_dryRun.reset();
    m_imported.reset();
    m_dryRunSkipped = {};
    m_importSkipped = {};
    rebuild();
}

} // namespace vuv::staff
