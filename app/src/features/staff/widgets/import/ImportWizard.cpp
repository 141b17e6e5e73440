#include "features/staff/widgets/import/ImportWizard.h"

#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/import/ImportWizardParts.h"
#include "platform/async/RunDetached.h"
#include "platform/router/PageFocus.h"
#include "text/Wording.h"
#include "theme/Theme.h"
#include "ui/InlineError.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ErrorText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

// Each step's page and what it does are in UploadStep, MappingStep,
// PreviewStep and ResultStep; the step indicator in ImportStepper.
namespace vuv::staff {

ImportWizard::ImportWizard(QWidget *parent) : Screen(nullptr, parent)
{
    setErrorText(&staffErrorText);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    m_stepper = new ImportStepper;
    column->addWidget(m_stepper);
    m_bodySlot = new QVBoxLayout;
    m_bodySlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_bodySlot);
    m_errorLine = new InlineError;
    column->addWidget(m_errorLine);

    m_buttonRow = new QWidget;
    auto *buttons = importWizardRow();
    m_buttonRow->setLayout(buttons);
    buttons->addStretch(1);
    m_back = new VuvButton(QStringLiteral("Back"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_back->setOnPressed([this] { back(); });
    m_next = new VuvButton(QStringLiteral("Continue"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_next->setOnPressed([this] { next(); });
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    column->addWidget(m_buttonRow);

    m_footnote = importWizardLabel(
        QStringLiteral("Rows are matched on the biometric ID set in each profile, or the employee ID."), vuvText(12.5),
        &ColorRoles::onSurfaceVariant);
    m_footnote->setWordWrap(true);
    column->addWidget(m_footnote);

    m_card = new HrCard(content, QMargins(20, 20, 20, 20));
    outer->addWidget(m_card);
    outer->addStretch(1);
    rebuild();
    attachWhenReady();
}

void ImportWizard::setError(const QString &text)
{
    m_error = text;
    m_errorLine->setMessage(text);
    m_errorLine->setVisible(!text.isEmpty());
}

QString ImportWizard::footnote() const
{
    return m_footnote->isHidden() ? QString() : m_footnote->text();
}

void ImportWizard::showError(const QString &text)
{
    setError(text);
}

void ImportWizard::busyChanged(bool)
{
    updateButtons();
}

void ImportWizard::setHovering(bool hovering)
{
    m_hovering = hovering;
}

void ImportWizard::updateButtons()
{
    m_buttonRow->setVisible(m_step == mapColumns || m_step == preview);
    m_footnote->setVisible(m_step == upload || m_checking);
    m_back->setEnabled(!isBusy());
    // On a phone the page's bar has a Back of its own: this one says where
    // it goes.
    m_back->setAccessibleName(m_step == preview ? QStringLiteral("Back to Map columns")
                                                : QStringLiteral("Back to Upload"));
    if (m_step == preview && m_readBeforeRetry) {
        m_next->setLabel(QStringLiteral("Try again"));
        m_next->setIcon(importIcon::forward);
        m_next->setEnabled(true);
    } else if (m_step == preview) {
        const qint64 n = m_dryRun ? m_dryRun->matched : 0;
        m_next->setLabel(QStringLiteral("Import ") + counted(n, QStringLiteral("row")));
        m_next->setIcon(importIcon::importRows);
        m_next->setEnabled(n != 0);
    } else {
        m_next->setLabel(QStringLiteral("Continue"));
        m_next->setIcon(importIcon::forward);
        m_next->setEnabled(true);
    }
}

void ImportWizard::rebuild()
{
    // The keyboard keeps its place: on the same control when the step is only
    // built again (a "Maps to" pick), on the new step's first control when
    // the step changed, or when the control it was on went with the old one.
    // The window's own focus: a "Maps to" pick rebuilds while its pop-up holds
    // the application's, and the window gets it back when the pop-up closes.
    QWidget *focused = window()->focusWidget();
    const bool focusInWizard = focused && isAncestorOf(focused);
    const int focusAt = m_body && m_builtStep == m_step ? focus::indexIn(m_body, focused) : -1;
    const bool focusInBody = m_body && focused && m_body->isAncestorOf(focused);
    ++m_builds;
    m_zone = nullptr;
    m_readingLine = nullptr;
    m_readingText = nullptr;
    m_selects.clear();
    m_download = m_another = m_attendance = nullptr;
    m_previewRows = 0;
    if (m_body) {
        // Later: the press that led here may still be running inside it.
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    switch (m_step) {
    case upload:
        m_body = uploadStep();
        break;
    case mapColumns:
        m_body = mappingStep();
        break;
    case preview:
        m_body = previewStep();
        break;
    default:
        m_body = resultStep();
        break;
    }
    m_bodySlot->addWidget(m_body);
    m_body->show();
    m_stepper->setStep(m_step);
    m_builtStep = m_step;
    setError(m_error);
    updateButtons();
    QWidget *now = window()->focusWidget();
    const bool lost = !now || !isAncestorOf(now) || !now->isVisible() || m_body->isAncestorOf(now);
    if (focusInBody || (focusInWizard && lost)) {
        if (QWidget *to = focusAt >= 0 ? focus::nthIn(m_body, focusAt) : focus::firstIn(m_body))
            focus::give(to);
    }
}

void ImportWizard::back()
{
    if (isBusy() || (m_step != mapColumns && m_step != preview))
        return;
    m_step = m_step == preview ? mapColumns : upload;
    m_error.clear();
    m_readBeforeRetry = false;
    rebuild();
}

void ImportWizard::next()
{
    if (isBusy())
        return;
    if (m_step == mapColumns)
        runDetached(this, dryRun());
    else if (m_step == preview && std::exchange(m_readBeforeRetry, false))
        runDetached(this, rereadPreview({}));
    else if (m_step == preview && m_dryRun && m_dryRun->matched != 0)
        runDetached(this, apply());
}

void ImportWizard::restart()
{
    m_step = upload;
    m_fileName.clear();
    m_dryRun.reset();
    m_imported.reset();
    m_dryRunSkipped = {};
    m_importSkipped = {};
    m_error.clear();
    m_readBeforeRetry = false;
    rebuild();
}

} // namespace vuv::staff
