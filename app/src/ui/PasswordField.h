#pragma once

#include "ui/VuvField.h"

namespace vuv {

class VuvIconButton;

// A VuvField for a password, obscured at first, with a button that shows or
// hides it. Obscured text is never shown, copied, cut or dragged out; the
// choice stays when the text changes. A disabled field's button does nothing.
class PasswordField : public VuvField
{
    Q_OBJECT
public:
    explicit PasswordField(const QString &label, QWidget *parent = nullptr);

    bool obscured() const { return m_obscured; }
    void setObscured(bool obscured);
    VuvIconButton *toggleButton() const { return m_toggle; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateToggle();

    VuvIconButton *m_toggle;
    bool m_obscured = true;
};

// Moves the show/hide buttons of `fields` to just after `lastField` in the
// Tab order, in the order given: Tab goes from field to field and reaches
// the buttons after them instead of stopping on each on the way.
void tabPasswordTogglesAfter(VuvField *lastField, const QList<PasswordField *> &fields);

} // namespace vuv
