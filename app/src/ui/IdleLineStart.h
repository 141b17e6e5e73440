#pragma once

class QLineEdit;

namespace vuv {

// A one-line field longer than its box shows the start of its text while
// nobody edits it: a profile's long designation reads "Business Develop…",
// not "…usiness Development Associate" (the line edit keeps its cursor, and
// so its view, at the end of any text set in code and of any text left).
// Switching windows or opening the field's own menu keeps the view, so the
// person comes back to where they were typing.
void showStartWhileIdle(QLineEdit *edit);

} // namespace vuv
