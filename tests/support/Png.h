#pragma once

#include <QString>

class QWidget;

namespace vuv::test {

// The one folder under the build tree where tests leave pictures for a
// person to look at: <build>/png.
QString pngDir();

// Renders `widget` as it is now to <build>/png/<name>.png and returns the
// file's path; empty when it could not be written. Settle motion first
// (ManualAnimationDriver, reduced motion or the fake clock), never by sleeping.
QString savePng(QWidget &widget, const QString &name);

} // namespace vuv::test
