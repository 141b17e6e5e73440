#include "features/staff/widgets/import/ImportWizard.h"

#include "documents/Files.h"
#include "features/staff/widgets/DashedBorder.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/import/ImportWizardParts.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/Pressable.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"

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
        setFixedHeight(220);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Choose the biometric CSV"));
        const ColorRoles &c = theme().colors();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(10);
        column->addStretch(1);
        column->addWidget(new IconTile(importIcon::uploadFile, c.primaryContainer, c.primary, 64, 20, 32), 0,
                          Qt::AlignHCenter);
        column->addWidget(importWizardLabel(QStringLiteral("Choose the biometric CSV"), vuvText(16, {.weight = 800})),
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
    auto *zone = new UploadZone(this);
    zone->setOnPressed([this] { pick(); });
    m_zone = zone;
    return zone;
}

void ImportWizard::pick()
{
    if (m_step == upload)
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
    auto choosing = attempt([dialogs] {
        return pickFile(*dialogs, {QStringLiteral("csv"), QStringLiteral("txt")}, QStringLiteral("CSV"));
    });
    const Attempt<std::optional<PickedFile>> picked = co_await std::move(choosing);
    if (!self)
        co_return;
    if (picked.error) {
        setError(QStringLiteral("Couldn't read that file: ") + importWizardFailureText(picked.error));
        co_return;
    }
    const std::optional<PickedFile> &file = *picked.value;
    if (!file)
        co_return;
    // Malformed UTF-8 becomes replacement characters rather than a refusal.
    load(file->name, QString::fromUtf8(file->bytes));
}

void ImportWizard::load(const QString &name, const QString &text)
{
    std::optional<PunchSheet> sheet = punchSheet(text);
    if (!sheet) {
        setError(QStringLiteral("That file has no data rows."));
        return;
    }
    QList<ColumnRole> roles;
    QList<bool> settled;
    const QStringList first = sheet->rows.first();
    for (int i = 0; i < sheet->header.size(); ++i) {
        const std::optional<ColumnRole> guess = guessRole(sheet->header.at(i), first.value(i));
        roles.append(guess.value_or(ColumnRole::ignore));
        settled.append(guess.has_value());
    }
    m_fileName = name;
    m_header = sheet->header;
    m_rows = std::move(sheet->rows);
    m_roles = roles;
    m_settled = settled;
    m_step = mapColumns;
    m_dryRun.reset();
    m_imported.reset();
    rebuild();
}

} // namespace vuv::staff
