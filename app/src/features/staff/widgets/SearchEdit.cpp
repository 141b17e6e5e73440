#include "features/staff/widgets/SearchEdit.h"

#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/VuvIcon.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace vuv::staff {

namespace {
constexpr char32_t kSearchIcon = 0xEF7A;
}

void addSearchEdit(QHBoxLayout *row, QLineEdit *edit, const QString &placeholder, const QString &accessibleName)
{
    auto *icon = new VuvIcon(kSearchIcon, 20);
    icon->setColorRole(&ColorRoles::onSurfaceVariant);
    row->addWidget(icon);
    edit->setFrame(false);
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(accessibleName);
    // Also the font: a change of the desktop's text size arrives as a change
    // of the theme, and the search follows it like every other text.
    const auto applyColours = [edit] {
        if (const QFont font = vuvText(13.5).font(); edit->font() != font)
            edit->setFont(font);
        const ColorRoles &c = theme().colors();
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, c.onSurface);
        palette.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
        edit->setPalette(palette);
    };
    applyColours();
    QObject::connect(&theme(), &Theme::changed, edit, applyColours);
    row->addWidget(edit, 1);
}

} // namespace vuv::staff
