#pragma once

#include "models/DprReport.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QBoxLayout;

namespace vuv {
class VuvAvatar;
class VuvBanner;
class VuvButton;
class VuvIconButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class HrCard;
class ReviewStamp;

// What the header's controls do; the pane fills them in.
struct ReportHandlers
{
    std::function<void(const DprReport &)> review;
    std::function<void(const DprReport &)> approve;
    std::function<void(const DprReport &)> sendBack;
    std::function<void(const DprReport &)> exportPdf;
};

// The report's identity, its actions (Export, the menu, the stamp or "Mark
// reviewed") and, for a report sent back, the banner that says so.
class DetailHeader : public QWidget
{
    Q_OBJECT
public:
    DetailHeader(ReportHandlers handlers, QWidget *parent = nullptr);

    // The menu's entries for a status: "Approve" unless approved, "Send back"
    // unless sent back.
    static QStringList menuEntries(DprStatus status);
    // The icon drawn ahead of a menu entry.
    static char32_t menuIcon(const QString &entry);
    // "E-007 · Web · filed 6:42 PM, Wed, 5 Mar" (no year).
    static QString detailLine(const DprReport &report);
    static QString bannerTitle(const DprReport &report);
    static QString bannerMessage(const DprReport &report);

    void setReport(const DprReport &report);
    void setStacked(bool stacked);
    bool isStacked() const { return m_stacked; }
    // A change of the report's status is on its way or being checked: the
    // review button shows it and the actions send nothing.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

    VuvAvatar *avatar() const { return m_avatar; }
    VuvLabel *nameLabel() const { return m_name; }
    VuvLabel *detailLabel() const { return m_detail; }
    VuvButton *exportButton() const { return m_export; }
    VuvIconButton *menuButton() const { return m_menu; }
    VuvButton *reviewButton() const { return m_review; }
    // Null while the report can still be reviewed.
    ReviewStamp *stamp() const { return m_stamp; }
    VuvBanner *banner() const { return m_banner; }
    // Runs the menu entry with this label, as choosing it does.
    void choose(const QString &entry);

private:
    void openMenu();
    void keepFocusFromReview();

    ReportHandlers m_handlers;
    DprReport m_report;
    bool m_stacked = false;
    bool m_held = false;
    QBoxLayout *m_top;
    QBoxLayout *m_actionsRow;
    VuvAvatar *m_avatar;
    VuvLabel *m_name;
    VuvLabel *m_detail;
    QWidget *m_actions;
    VuvButton *m_export;
    VuvIconButton *m_menu;
    VuvButton *m_review;
    ReviewStamp *m_stamp = nullptr;
    VuvBanner *m_banner;
};

// Three tiles: how many tasks are completed, in progress and delayed.
class ReportSummary : public QWidget
{
    Q_OBJECT
public:
    explicit ReportSummary(QWidget *parent = nullptr);
    void setReport(const DprReport &report);
    // The numbers shown, completed first.
    QList<int> counts() const { return m_counts; }

private:
    QList<int> m_counts;
    QList<QWidget *> m_tiles;
};

// The numbered tasks, each with its status pill.
class TaskCard : public QWidget
{
    Q_OBJECT
public:
    explicit TaskCard(QWidget *parent = nullptr);
    void setReport(const DprReport &report);
    int rowCount() const { return m_rows; }

private:
    HrCard *m_card;
    QWidget *m_body;
    int m_rows = 0;
};

// The roadblocks box ("None" when blank) and the plan box; the phone shows
// the plan box alone.
class ReportNotes : public QWidget
{
    Q_OBJECT
public:
    explicit ReportNotes(bool phone = false, QWidget *parent = nullptr);

    static QString roadblocksText(const QString &roadblocks);

    void setReport(const DprReport &report);
    void setStacked(bool stacked);
    // Null on the phone.
    VuvLabel *roadblocksLabel() const { return m_roadblocks; }
    VuvLabel *planLabel() const { return m_plan; }
    QWidget *roadblocksBox() const { return m_roadblocksBox; }
    QWidget *planBox() const { return m_planBox; }

private:
    QBoxLayout *m_layout;
    QWidget *m_roadblocksBox = nullptr;
    QWidget *m_planBox;
    VuvLabel *m_roadblocks = nullptr;
    VuvLabel *m_plan;
};

} // namespace vuv::staff
