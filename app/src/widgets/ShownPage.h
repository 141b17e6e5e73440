#pragma once

// A write's outcome may arrive long after its press (a late answer, a check
// of a lost one), while the person works on another section. It never moves
// the window then: the page's own next step (back to a list, the new record,
// a dialog) happens only while the page is still the one shown; otherwise the
// outcome is said where the person is, with a way to open it.
//
//   if (!leadsFromHere(this, u"Profile saved · "_s + name, openHere()))
//       co_return;                         // told where the person is; the window stays
//   toast(this, u"Profile saved"_s);
//   go(employeeDirectoryPath());

#include "ui/Snack.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vuv {

// The location of the routed page that holds `widget` while that page is not
// the one shown (kept in a section behind the one in front, under a page
// opened above it, or popped by Back and not deleted yet); nothing while it
// is shown or outside the routed pages.
std::optional<QString> locationWhileHidden(const QWidget *widget);

// Whether `widget` is where the person is: not on a routed page kept out of
// sight (see locationWhileHidden).
bool onShownPage(const QWidget *widget);

// Goes to `location` through the router of `context`'s session.
std::function<void()> opening(QWidget *context, const QString &location);

// Says `text` with a snack where the person is; its `action` ("Open") runs
// `open` (no action when empty). Nothing moves until the person presses it.
SnackBar *tellWhereThePersonIs(QWidget *context, const QString &text, std::function<void()> open,
                               SnackKind kind = SnackKind::success, const QString &action = {});

// True while `page` is shown: the caller says the outcome and goes on as its
// page does. Otherwise `elsewhere` is told where the person is, its "Open"
// running `open` (empty: the page itself again), and false: the caller goes
// nowhere.
bool leadsFromHere(QWidget *page, const QString &elsewhere, std::function<void()> open = {},
                   SnackKind kind = SnackKind::success);

} // namespace vuv
