#pragma once

// The parts of the staff dashboard, each built from one summary. Every part
// is made afresh on a refresh, so its entrance and count-up play again.

#include "data/api/DashboardSummary.h"
#include "models/Account.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

#include <functional>
#include <optional>

namespace vuv {
class DailyBarChart;
class Donut;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {
class KpiTile;
}

namespace vuv::staff::dashboard {

// Where the dashboard's taps lead: a plain location, or an attention item.
struct DashboardNav
{
    std::function<void(const QString &location)> go;
    std::function<void(const AttentionItem &item)> openAlert;
    std::function<void()> openMissing;
};

// Two cards side by side (2 : 1, as tall as the taller) from a width of 900,
// else stacked.
class CardPair : public QWidget
{
    Q_OBJECT
public:
    CardPair(QWidget *first, QWidget *second, QWidget *parent = nullptr);
    bool isSideBySide() const { return m_side; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QWidget *m_first;
    QWidget *m_second;
    bool m_side = false;
};

// The five KPI tiles in rows of 5, 3 or 2 equal cells by the content width.
class KpiRow : public QWidget
{
    Q_OBJECT
public:
    KpiRow(const DashboardSummary &s, DashboardNav nav, QWidget *parent = nullptr);
    int columns() const { return m_columns; }
    QList<KpiTile *> tiles() const { return m_tiles; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<QWidget *> m_cells; // the entrances around the tiles
    QList<KpiTile *> m_tiles;
    int m_columns = 5;
};

class RateCard : public QWidget
{
    Q_OBJECT
public:
    explicit RateCard(const DashboardSummary &s, QWidget *parent = nullptr);
    DailyBarChart *chart() const { return m_chart; }
    QString average() const;
    QStringList axisLabels() const { return m_axis; }

private:
    DailyBarChart *m_chart = nullptr;
    VuvLabel *m_average;
    QStringList m_axis;
};

class AttendanceCard : public QWidget
{
    Q_OBJECT
public:
    AttendanceCard(const DashboardSummary &s, QDate today, DashboardNav nav, QWidget *parent = nullptr);
    Donut *donut() const { return m_donut; }
    // The legend's rows as "label count", or its one line.
    QStringList legend() const { return m_legend; }
    QWidget *legendBox() const { return m_legendBox; }
    // Beside the donut from this card width (room for the ring and for the
    // legend's rows whole, 150 to 220 wide), else below it.
    int legendBesideFrom() const;

    // As tall as the legend's place at that width asks: below the donut the
    // card grows rather than squeeze the legend over the ring.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_row;
    Donut *m_donut;
    QWidget *m_legendBox = nullptr;
    int m_legendWidth = 150;
    QStringList m_legend;
};

// An attention item's title, whole, over its detail of two lines at most.
QVBoxLayout *alertTexts(const QString &title, const QString &detail);

class AttentionCard : public QWidget
{
    Q_OBJECT
public:
    AttentionCard(const DashboardSummary &s, DashboardNav nav, QWidget *parent = nullptr);
};

class HolidaysCard : public QWidget
{
    Q_OBJECT
public:
    explicit HolidaysCard(const DashboardSummary &s, QWidget *parent = nullptr);
    // Each row's name and detail line.
    QStringList details() const { return m_details; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_details;
};

// The desktop content: KPI row, then (rate, attendance), then (attention, holidays).
class DesktopDashboard : public QWidget
{
    Q_OBJECT
public:
    DesktopDashboard(const DashboardSummary &s, QDate today, DashboardNav nav, QWidget *parent = nullptr);
    KpiRow *kpiRow() const { return m_kpis; }
    CardPair *firstPair() const { return m_first; }
    RateCard *rateCard() const { return m_rate; }
    AttendanceCard *attendanceCard() const { return m_attendance; }
    HolidaysCard *holidaysCard() const { return m_holidays; }

private:
    KpiRow *m_kpis;
    CardPair *m_first;
    RateCard *m_rate;
    AttendanceCard *m_attendance;
    HolidaysCard *m_holidays;
};

// The phone content: header line, four tiles, "Needs you" and the draft line.
class PhoneDashboard : public QWidget
{
    Q_OBJECT
public:
    PhoneDashboard(const DashboardSummary &s, QDate today, std::optional<Account> account, DashboardNav nav,
                   std::function<void()> refresh, QWidget *parent = nullptr);
    QStringList entryTitles() const { return m_titles; }
    bool showsDraftLine() const { return m_draft; }

private:
    QStringList m_titles;
    bool m_draft = false;
};

} // namespace vuv::staff::dashboard
