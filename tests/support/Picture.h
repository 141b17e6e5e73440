#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTest>

class QWidget;

namespace vuv::test {

// How far a rendering may stray from its reference before it counts as
// changed: antialiased edges move a few steps per channel, and a handful of
// pixels may flip; a moved margin, a swapped colour or a lost ellipsis do far more.
struct PictureTolerance
{
    int channel = 24;     // largest difference of one channel that still matches
    double share = 0.002; // share of the pixels that may differ beyond `channel`
    // A small change in one place (a lost ellipsis, a glyph) hides in the
    // share of a whole page: no 16×16 tile may have more of its pixels differ.
    double tileShare = 0.08;
};

// Pictures are made in one setting so that they never depend on the machine:
// the offscreen platform at a device pixel ratio of 1 (2 where a test checks
// sharpness), the UTC time zone (or one a test pins), the C locale (the
// program sets its own), and no font but the bundled ones. CTest
// sets it up for every test registered with PICTURES (tests/CMakeLists.txt);
// the environment it needs is:
inline constexpr const char *kPictureEnvironment = "QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 TZ=UTC LC_ALL=C.UTF-8 "
                                                   "FONTCONFIG_FILE=<source>/tests/support/pictures-fonts.conf";

// What in this run strays from that setting, one line each; empty when it holds.
QStringList pictureSettingFaults();

// Compares `image` with the reference tests/pictures/<test>/<name>.png kept in
// the repository (<test> is the test program's name). Empty when it matches;
// otherwise says why and names the actual and difference images written under
// <build>/png/<test>/. With VUV_UPDATE_PICTURES=1 it writes the reference
// instead and matches: look at the new picture before committing it. Outside
// the fixed setting it fails and says what strays.
QString expectPicture(const QString &name, const QImage &image, PictureTolerance tolerance = {});
QString expectPicture(const QString &name, QWidget &widget, PictureTolerance tolerance = {});

// `image` cut to `area` (in its logical pixels): the part of a long page
// worth keeping as a reference.
QImage cropped(const QImage &image, const QRect &area);

// Page `page` of the PDF `pdf` as poppler's pdftoppm draws it at `dpi`: how
// a person reading the written file sees it. Null when it cannot be drawn.
QImage pdfPage(const QByteArray &pdf, int page = 1, int dpi = 50);

// The share of pixels of `a` and `b` (same size) whose channels differ by more
// than `channel`; 1 when the sizes differ.
double differingShare(const QImage &a, const QImage &b, int channel);

} // namespace vuv::test

// Fails the current test function when the picture does not match its reference.
#define VUV_EXPECT_PICTURE(name, ...)                                                                                  \
    do {                                                                                                               \
        const QString vuvPictureError = ::vuv::test::expectPicture((name), __VA_ARGS__);                               \
        QVERIFY2(vuvPictureError.isEmpty(), qPrintable(vuvPictureError));                                              \
    } while (false)
