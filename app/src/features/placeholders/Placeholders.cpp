// Placeholder definitions of the screens that are not built yet. A screen that
// arrives takes its function out of this file and defines it beside itself.

#include "features/placeholders/PlaceholderPage.h"
#include "router/Pages.h"

#include "dates/Dates.h"

namespace vuv::pages {

namespace {
QWidget *placeholder(const QString &title, const QString &detail = {})
{
    return new PlaceholderPage(title, detail);
}
} // namespace

QWidget *usersScreen()
{
    return placeholder(QStringLiteral("Users"));
}

} // namespace vuv::pages
