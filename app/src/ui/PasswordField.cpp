/*
 * A password field whose suffix button switches between hidden and readable text. A press calls
 * setObscured, which changes the field and then has updateToggle match the button to it. A change
 * of the enabled state also leads to updateToggle, since the press handler depends on it.
 */
#include "ui/PasswordField.h"

#include "ui/VuvIconButton.h"

#include <QEvent>

namespace vuv {

namespace {
constexpr char32_t kShowIcon = 0xE8F4;
constexpr char32_t kHideIcon = 0xE8F5;
} // namespace

PasswordField::PasswordField(const QString &label, QWidget *parent)
    : VuvField(label, parent),
      m_toggle(new VuvIconButton(kShowIcon, QStringLiteral("Show password"), VuvIconButtonStyle::standard, 48, 22))
{
    setMinHeight(52);
    setSuffix(m_toggle);
    // Called although m_obscured already starts true: this applies the text style and gives the
    // button its icon and handler.
    setObscured(true);
}

void PasswordField::setObscured(bool obscured)
{
    m_obscured = obscured;
    setObscure(obscured);
    // Bullets get a little air; shown text is monospaced so look-alike
    // characters can be told apart.
    setTextStyle(obscured ? vuvText(16, {.tracking = 0.12}) : vuvText(16, {.mono = true}));
    // Must follow the assignment to m_obscured, which updateToggle reads.
    updateToggle();
}

void PasswordField::updateToggle()
{
    m_toggle->setIcon(m_obscured ? kShowIcon : kHideIcon);
    const QString tip = m_obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password");
    m_toggle->setToolTip(tip);
    m_toggle->setAccessibleName(tip);
    if (isEnabled())
        m_toggle->setOnPressed([this] { setObscured(!m_obscured); });
    else
        m_toggle->setOnPressed({});
}

void tabPasswordTogglesAfter(VuvField *lastField, const QList<PasswordField *> &fields)
{
    QWidget *previous = lastField->lineEdit();
    for (PasswordField *field : fields) {
        QWidget::setTabOrder(previous, field->toggleButton());
        // A page that orders its stops as it reads keeps them there too.
        field->toggleButton()->setProperty("vuvTabsAfterStop", QVariant::fromValue<QObject *>(previous));
        // Chains the buttons: for fields A and B the order is lastField, A's button, B's button.
        // Without this step B's button would land ahead of A's.
        previous = field->toggleButton();
    }
}

void PasswordField::changeEvent(QEvent *event)
{
    VuvField::changeEvent(event);
    // Qt also sends this when a parent is enabled or disabled.
    if (event->type() == QEvent::EnabledChange)
        updateToggle();
}

} // namespace vuv
