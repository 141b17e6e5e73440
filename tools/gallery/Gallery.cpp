/*
 * Keeps the list of gallery pages and builds the plain containers that page code is composed from.
 * Pages are added during static initialisation and later read as a sorted copy. The layout helpers
 * create a parentless box, whose layout takes the given widgets as children, and the caller must
 * place the box in a parent in turn.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::gallery {
namespace {

// A function-local static is built on first use. Registrations run from static initialisers in
// other source files, whose order is not fixed, so a namespace-scope list might not exist yet.
QList<Page> &registry()
{
    static QList<Page> list;
    return list;
}

} // namespace

// The constant true lets a registration be the initialiser of a namespace-scope bool, which is how
// the page macros run it before main.
bool registerPage(Page page)
{
    registry().append(std::move(page));
    return true;
}

QList<Page> pages()
{
    QList<Page> sorted = registry();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Page &a, const Page &b) { return a.order != b.order ? a.order < b.order : a.id < b.id; });
    return sorted;
}

QWidget *section(const QString &title, QWidget *content, const QString &note)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *heading = new VuvLabel(title, vuvText(13, {.weight = 800, .tracking = 0.04}));
    heading->setColorRole(&ColorRoles::primary);
    layout->addWidget(heading);
    if (!note.isEmpty())
        layout->addWidget(caption(note));
    layout->addWidget(content);
    return box;
}

// The trailing stretch takes the spare width, so items stay packed at the leading edge. Items keep
// their own height and are placed by align.
QWidget *row(std::initializer_list<QWidget *> items, int spacing, Qt::Alignment align)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *w : items)
        layout->addWidget(w, 0, align);
    layout->addStretch(1);
    return box;
}

// Unlike row, this sets no alignment and adds no stretch, so an item that can grow gets the full
// width of the column.
QWidget *column(std::initializer_list<QWidget *> items, int spacing)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *w : items)
        layout->addWidget(w);
    return box;
}

// Rows may differ in length, and a null cell leaves its place empty.
QWidget *grid(const QList<QList<QWidget *>> &cells, int hSpacing, int vSpacing)
{
    auto *box = new QWidget;
    auto *layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(hSpacing);
    layout->setVerticalSpacing(vSpacing);
    for (int r = 0; r < cells.size(); ++r) {
        for (int c = 0; c < cells[r].size(); ++c) {
            if (cells[r][c])
                layout->addWidget(cells[r][c], r, c, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    qsizetype columns = 0;
    for (const auto &r : cells)
        columns = std::max(columns, r.size());
    // The stretch goes to the column after the longest row. With rows of 7 and 2 cells that is
    // index 7, an empty column that absorbs spare width so the real ones stay compact.
    layout->setColumnStretch(int(columns), 1);
    return box;
}

QWidget *caption(const QString &text)
{
    auto *label = new VuvLabel(text, vuvText(12, {.weight = 500}));
    label->setColorRole(&ColorRoles::onSurfaceVariant);
    return label;
}

QWidget *page(std::initializer_list<QWidget *> sections)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(28);
    for (QWidget *w : sections)
        layout->addWidget(w);
    layout->addStretch(1);
    return box;
}

} // namespace vuv::gallery
