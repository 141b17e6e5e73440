#pragma once

#include <QLineEdit>
#include <QTest>

namespace vuv::test {

enum class Typing { replace, append };

// Types `text` into `edit` key by key, as a person would, after giving it the
// focus; the edit's text is cleared first unless appending.
inline void typeText(QLineEdit *edit, const QString &text, Typing how = Typing::replace)
{
    edit->setFocus();
    if (how == Typing::replace)
        edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace vuv::test
