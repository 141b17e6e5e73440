#pragma once

// The payroll page's smaller parts: the status strip of the toolbar, the
// banners that explain the month's state and the four totals tiles.

#include "payroll/PayrollRegister.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace vuv {
class VuvBanner;
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {
class HrCard;
class KpiCount;
} // namespace vuv::staff

namespace vuv::staff::payroll {

// "Draft → Finalised", the register's status filled in.
class StatusStrip : public QWidget
{
    Q_OBJECT
public:
    explicit StatusStrip(QWidget *parent = nullptr);
    void setStatus(PayrollStatus status);
    PayrollStatus status() const { return m_status; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PayrollStatus m_status = PayrollStatus::draft;
};

// A finalised month: who finalised it and when, and "Reopen".
class LockedBanner : public QWidget
{
    Q_OBJECT
public:
    LockedBanner(std::function<void()> onReopen, QWidget *parent = nullptr);
    void setData(const PayrollRegister &reg, bool busy);
    // On a phone "Reopen" stands under the texts, which keep the width.
    void setStacked(bool stacked);
    bool isStacked() const { return m_stacked; }
    QString title() const;
    QString message() const;
    VuvButton *reopenButton() const { return m_reopen; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VuvLabel *m_title;
    VuvLabel *m_message;
    VuvButton *m_reopen;
    QHBoxLayout *m_row;
    QVBoxLayout *m_texts;
    bool m_stacked = false;
};

// The banner of working days without attendance, with "Open daily
// attendance". Beside the texts the action left a phone's banner a column of
// five short lines; narrow, it stands under them on the banner's fill.
class UnmarkedBanner : public QWidget
{
    Q_OBJECT
public:
    UnmarkedBanner(std::function<void()> onOpen, QWidget *parent = nullptr);
    void setData(const PayrollRegister &reg);
    void setStacked(bool stacked);
    bool isStacked() const { return m_stacked; }
    VuvBanner *banner() const { return m_banner; }
    // The action as it is shown now: in the banner, or under it when stacked.
    QWidget *action() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onOpen;
    VuvBanner *m_banner;
    VuvButton *m_below;
    QHBoxLayout *m_under;
    bool m_stacked = true;
};

// A draft month: how unmarked days are counted and what a row click does.
class DraftBanner : public QWidget
{
    Q_OBJECT
public:
    explicit DraftBanner(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VuvLabel *m_text;
};

// The four totals tiles: four in a row from 760, else two.
class Kpis : public QWidget
{
    Q_OBJECT
public:
    explicit Kpis(QWidget *parent = nullptr);
    void setData(const PayrollRegister &reg, int perRow);
    int perRow() const { return m_perRow; }
    // The tiles' labels and their counters.
    QStringList labels() const;
    QList<KpiCount *> counts() const { return m_counts; }
    QList<HrCard *> tiles() const { return m_tiles; }

private:
    QGridLayout *m_grid;
    QList<HrCard *> m_tiles;
    QList<VuvLabel *> m_labels;
    QList<KpiCount *> m_counts;
    int m_perRow = 0;
};

} // namespace vuv::staff::payroll
