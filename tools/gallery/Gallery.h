#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

// The page registry of the component gallery. A page is one .cpp file under
// pages/ that registers itself:
//
//   #include "Gallery.h"
//   static QWidget *makeButtons() { ... }
//   VUV_GALLERY_PAGE(buttons, "Buttons", 30, makeButtons)
//
// `order` sorts the pages (tokens 10, text 20, buttons 30, surfaces 40 …;
// later pages pick numbers of their own). The page is built once per
// appearance, after the theme has been switched, and rendered at `width`.
namespace vuv::gallery {

struct Page
{
    QString id; // file-name stem of the rendered PNGs: <id>-light.png, <id>-dark.png
    QString title;
    int order = 100;
    std::function<QWidget *()> make;
    int width = 1100;
};

bool registerPage(Page page);
QList<Page> pages(); // sorted by order, then id

// Layout helpers that keep page code short.
QWidget *section(const QString &title, QWidget *content, const QString &note = {});
QWidget *row(std::initializer_list<QWidget *> items, int spacing = 16, Qt::Alignment align = Qt::AlignVCenter);
QWidget *column(std::initializer_list<QWidget *> items, int spacing = 12);
QWidget *grid(const QList<QList<QWidget *>> &cells, int hSpacing = 16, int vSpacing = 12);
QWidget *caption(const QString &text);
QWidget *page(std::initializer_list<QWidget *> sections);

} // namespace vuv::gallery

#define VUV_GALLERY_PAGE_WIDTH(ident, title, order, fn, width)                                                         \
    namespace {                                                                                                        \
    const bool vuvGalleryRegistered_##ident =                                                                          \
        vuv::gallery::registerPage({QStringLiteral(#ident), QStringLiteral(title), order, fn, width});                 \
    }
#define VUV_GALLERY_PAGE(ident, title, order, fn) VUV_GALLERY_PAGE_WIDTH(ident, title, order, fn, 1100)
