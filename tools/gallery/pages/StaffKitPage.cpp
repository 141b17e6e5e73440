/*
 * Builds a gallery page of the staff kit's display pieces: tones, cards, tags, pills, empty and
 * error states, skeletons, toasts, confirm dialogs and a page header. A function per section
 * creates sample widgets with fixed texts, and makeStaffKit puts the sections in order. Pieces
 * that would normally get their size or state from a running window are given both by hand here,
 * so several functions fix a width first and derive the height from it. Callbacks are empty,
 * because the samples show looks and not behaviour.
 */
#include "Gallery.h"

#include "data/api/ApiError.h"
#include "features/staff/widgets/AdminsOnly.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/CodeTag.h"
#include "features/staff/widgets/DelayTriangle.h"
#include "features/staff/widgets/DotPill.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/PersonCell.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/UnsavedBar.h"
#include "theme/Theme.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

namespace {

// One named tone: a swatch with its name under it.
class ToneSwatch : public QWidget
{
public:
    // Keeps a pointer to the member, not a colour. The swatch can then look up the same tone again
    // at each paint and show the value that the current theme gives it.
    ToneSwatch(QString name, QColor HrTones::*tone) : m_name(std::move(name)), m_tone(tone)
    {
        followTheme(this);
        setFixedSize(112, 74);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Fetched anew at each paint; m_tone then picks one field out of this set.
        const HrTones tones = HrTonesX::hr();
        p.setPen(QPen(theme().colors().outlineVariant, 1));
        p.setBrush(tones.*m_tone);
        // The half-pixel offset centres the 1 px outline on whole pixels. The box ends at y = 44.5
        // and the name takes y = 50 to 70, which fits the fixed height of 74.
        p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, 44), 10, 10);
        p.setPen(theme().colors().onSurfaceVariant);
        p.setFont(vuvText(11.5, {.weight = 600}).font());
        p.drawText(QRect(0, 50, width(), 20), Qt::AlignLeft | Qt::AlignVCenter, m_name);
    }

private:
    QString m_name;
    QColor HrTones::*m_tone;
};

QWidget *tones()
{
    const QList<QPair<QString, QColor HrTones::*>> all{{u"line"_s, &HrTones::line},
                                                       {u"card"_s, &HrTones::card},
                                                       {u"inputFill"_s, &HrTones::inputFill},
                                                       {u"body"_s, &HrTones::body},
                                                       {u"warm"_s, &HrTones::warm},
                                                       {u"dangerOutline"_s, &HrTones::dangerOutline},
                                                       {u"dangerFill"_s, &HrTones::dangerFill},
                                                       {u"selected"_s, &HrTones::selected},
                                                       {u"selectedOutline"_s, &HrTones::selectedOutline},
                                                       {u"dirty"_s, &HrTones::dirty},
                                                       {u"muted"_s, &HrTones::muted},
                                                       {u"lockedText"_s, &HrTones::lockedText}};
    // Exactly two rows exist and i / 6 picks one: tones 0 to 5 go to the first, 6 to 11 to the
    // second. A thirteenth tone would give index 2, past the end, so it needs another row here.
    QList<QList<QWidget *>> cells{{}, {}};
    for (int i = 0; i < all.size(); ++i)
        cells[i / 6].append(new ToneSwatch(all[i].first, all[i].second));
    return gallery::grid(cells, 12, 8);
}

QWidget *displayPieces()
{
    const ColorRoles &c = theme().colors();
    const VuvColors &v = theme().vuv();
    // The card's content is a column of its own, a title above a line of text. The width is fixed
    // afterwards, so the text has to fit into what the 16 px margins leave: 320 - 32 = 288 px.
    auto *card =
        new HrCard(gallery::column({new CardTitle(u"Attendance timing"_s, u"Default in and out times"_s, 0xE8B5),
                                    new VuvLabel(u"Late after 9:45 AM · half day under 4 h"_s, vuvText(13))}),
                   QMargins(16, 16, 16, 16), 20);
    card->setFixedWidth(320);
    auto *plain = new HrCard(new CardTitle(u"Holidays"_s, u"FY 2025–26"_s), QMargins(16, 16, 16, 16), 16);
    plain->setFixedWidth(240);
    // Seven tags rely on the default size and label. The last one repeats the present code with
    // its own measures and a full word, so the two forms can be compared.
    auto *tags = gallery::row({new CodeTag(AttendanceCode::present), new CodeTag(AttendanceCode::absent),
                               new CodeTag(AttendanceCode::halfDay), new CodeTag(AttendanceCode::wfhHalf),
                               new CodeTag(AttendanceCode::earnedLeave), new CodeTag(AttendanceCode::holiday),
                               new CodeTag(AttendanceCode::weeklyOff),
                               new CodeTag(AttendanceCode::present, 26, 64, 12, 8, u"Present"_s)},
                              8);
    // The pill for delayed tasks takes its three colours from the status theme, in the order fill,
    // text and dot. The neutral pill beside it passes surface and outline colours in the same
    // places.
    const StateColors &delayed = v.status(TaskStatus::delayed);
    auto *pills = gallery::row({new ActivePill(true), new ActivePill(false),
                                new DotPill(u"Not available"_s, c.surfaceContainerHigh, c.onSurfaceVariant, c.outline),
                                new DotPill(u"2 delayed"_s, delayed.fill, delayed.fg, delayed.strong),
                                new DelayTriangle(9), new DelayTriangle(10)},
                               10);
    // The first two cells choose their own sizes, while the third gives only a name and shows what
    // the defaults look like.
    auto *people = gallery::row({new PersonCell(u"Asha Rao"_s, u"VUV-0142"_s, true, 34, 14),
                                 new PersonCell(u"Ravi Menon"_s, u"Sales · joined 2024"_s, false, 30, 13.5),
                                 new PersonCell(u"Kavya Iyer"_s)},
                                28);
    auto *tiles = gallery::row({new IconTile(0xE8B5, c.primaryContainer, v.status(TaskStatus::inProgress).fg),
                                new IconTile(0xE872, c.errorContainer, c.error),
                                new IconTile(0xEF3D, c.errorContainer, c.error, 64, 20, 32)},
                               12);
    return gallery::column({gallery::row({card, plain}, 16, Qt::AlignTop), tiles, tags, pills, people}, 16);
}

QWidget *staffKitStates()
{
    auto *empty = new HrEmpty(0xE8B6, u"No reports match"_s, u"Try another department or clear the filters."_s,
                              u"Clear filters"_s, [] {});
    // QMargins() is zero on all four sides, so the card adds no space of its own around the empty
    // state. The compact notice below is wrapped in the same way.
    auto *emptyCard = new HrCard(empty, QMargins(), 18);
    emptyCard->setFixedWidth(360);
    auto *admins = new AdminsOnly(u"Managing HR and Admin accounts"_s);
    admins->setFixedSize(460, 430);
    auto *compact = new HrCard(new AdminsOnly(u"Downloading and restoring backups"_s, true), QMargins(), 18);
    compact->setFixedSize(380, 350);
    // The pane is given a builder for loaded content and one for the loading skeleton, but the
    // only value set here is an error. That keeps it on the load failure with its message and
    // retry action.
    auto *pane = new AsyncPane<QString>([](const QString &s) { return new VuvLabel(s); }, {},
                                        [] { return new TableSkeleton(3); }, u"Couldn't load this page"_s, [] {});
    // An error travels as an exception pointer. make_exception_ptr wraps the NetworkError
    // directly, so nothing has to be thrown and caught to get one.
    pane->setValue(AsyncValue<QString>::error(
        std::make_exception_ptr(NetworkError(u"Can't reach the server. Check your connection."_s))));
    pane->setFixedSize(480, 300);
    // The first row is aligned to the top, because its two cards differ in height and would
    // otherwise not share an upper edge.
    return gallery::column({gallery::row({emptyCard, compact}, 16, Qt::AlignTop), gallery::row({admins, pane}, 16)},
                           16);
}

QWidget *staffKitSkeletons()
{
    // Skeletons are given fixed widths here because their bars take shares of the room. At 600 px
    // the table skeleton's rows differ visibly in length, as the caption spells out.
    auto *page = new PageSkeleton(4, 3);
    page->setFixedWidth(1000);
    auto *table = new TableSkeleton(4);
    table->setFixedWidth(600);
    return gallery::column(
        {page, gallery::caption(u"TableSkeleton(4): rows take 0.7, 0.5, 0.64, 0.44 of the room"_s), table}, 8);
}

QWidget *feedback()
{
    auto *ok = new Toast(u"Exported VUV_Mar2025.xlsx"_s, false);
    // The width comes from the text with 1100 as the available room, and the height is then asked
    // for at that same width. Both calls must use the same text and limit, or the height would
    // belong to another line wrap.
    ok->setFixedSize(Toast::widthFor(ok->text(), 1100), ok->heightForWidth(Toast::widthFor(ok->text(), 1100)));
    // Called once the size is final, as for the other two toasts.
    ok->enter();
    auto *fail = new Toast(u"Couldn't export: the folder is read-only."_s, true);
    fail->setFixedSize(Toast::widthFor(fail->text(), 1100), fail->heightForWidth(Toast::widthFor(fail->text(), 1100)));
    fail->enter();
    auto *word = new Toast(u"Saved"_s, false);
    word->setFixedSize(Toast::widthFor(u"Saved"_s, 1100), word->heightForWidth(160));
    word->enter();
    // The two empty braces stand for the bar's callbacks, so its buttons have nothing to run on
    // this page.
    auto *bar = new UnsavedBar(u"3 unsaved changes"_s, u"Save attendance"_s, {}, {});
    bar->setFixedSize(bar->sizeHint());
    auto *saving = new UnsavedBar(u"12 unsaved changes"_s, u"Save attendance"_s, {}, {});
    // The size is taken before saving is switched on, so the bar keeps the dimensions of its
    // normal state while it shows the saving one.
    saving->setFixedSize(saving->sizeHint());
    saving->setSaving(true);
    return gallery::column({gallery::row({word, ok, fail}, 12), gallery::row({bar, saving}, 12)}, 12);
}

QWidget *confirms()
{
    // The options are designated initialisers, which C++ accepts only in the order the fields are
    // declared. A new option has to be put in its declared place, not at the end.
    auto *plain = new HrConfirmDialog({.acknowledgement = u"I have checked attendance and adjustments"_s,
                                       .message = u"Salary slips are generated from this register and the month is "
                                                  u"locked for edits."_s,
                                       .confirmLabel = u"Finalise and lock"_s,
                                       .icon = 0xE897,
                                       .rows = {{u"Employees"_s, u"12"_s}, {u"Net pay"_s, u"₹4,20,500.00"_s}},
                                       .title = u"Finalise March 2025?"_s});
    // A dialog has no window to size it here, so the height is asked for at the chosen width of
    // 460; changing one number means changing both.
    plain->setFixedSize(460, plain->heightForWidth(460));
    // Leaves out the rows, which then stay at their default, and sets destructive. The tick
    // further down goes through click(), which takes the same path as a user's press and so runs
    // whatever is connected to it. The cast there is unchecked and needs tickRow() to be a button.
    auto *danger = new HrConfirmDialog({.acknowledgement = u"I have downloaded a current backup"_s,
                                        .message = u"Everything is replaced by the backup. Download a fresh backup "
                                                   u"first if you might need today's data."_s,
                                        .confirmLabel = u"Restore backup"_s,
                                        .icon = 0xE929,
                                        .title = u"Restore this backup?"_s,
                                        .destructive = true});
    danger->setFixedSize(460, danger->heightForWidth(460));
    // Ticked, to show the confirm button enabled.
    static_cast<QAbstractButton *>(danger->tickRow())->click();
    return gallery::row({plain, danger}, 20, Qt::AlignTop);
}

QWidget *header()
{
    // A frame of fixed size takes the place of the window. The layout has no margins, so the page
    // header fills the full 1036 by 150 px, and the frame becomes its parent.
    auto *frame = new QWidget;
    frame->setFixedSize(1036, 150);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The empty onBack handler supplies a back action that does nothing. showSearch only asks for
    // the search field; the width rule in the caption still decides whether it appears.
    auto *page = new HrPage({.title = u"Payroll"_s,
                             .subtitle = u"March 2025 · draft · 12 employees"_s,
                             .onBack = [] {},
                             .showSearch = true});
    layout->addWidget(page);
    return gallery::column({frame, gallery::caption(u"The search shows from a 1100 px window; the bell's badge needs a "
                                                    u"server (see the staff page test's renders)."_s)},
                           6);
}

// The sections appear in the order of this list, and each function runs once to build widgets that
// the page then holds.
QWidget *makeStaffKit()
{
    return gallery::page({gallery::section(u"Tones"_s, tones()),
                          gallery::section(u"Cards, titles, tags and pills"_s, displayPieces()),
                          gallery::section(u"Page header"_s, header()),
                          gallery::section(u"Empty, admins only and load error"_s, staffKitStates()),
                          gallery::section(u"Skeletons"_s, staffKitSkeletons()),
                          gallery::section(u"Toasts and unsaved bar"_s, feedback()),
                          gallery::section(u"Staff confirm dialog"_s, confirms())});
}

} // namespace

VUV_GALLERY_PAGE(staffkit, "Staff kit", 120, makeStaffKit)
