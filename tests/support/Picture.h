#pragma once

#include <QImage>
#include <QString>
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
};

// Compares `image` with the reference tests/pictures/<test>/<name>.png kept in
// the repository (<test> is the test program's name). Empty when it matches;
// otherwise says why and names the actual and difference images written under
// <build>/png/<test>/. With VUV_UPDATE_PICTURES=1 it writes the reference
// instead and matches: look at the new picture before committing it.
QString expectPicture(const QString &name, const QImage &image, PictureTolerance tolerance = {});
QString expectPicture(const QString &name, QWidget &widget, PictureTolerance tolerance = {});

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
