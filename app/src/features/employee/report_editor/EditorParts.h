#pragma once

// The small pieces of the report editor's form.

#include "models/DprReport.h"
#include "ui/Pressable.h"

#include <QStringList>
#include <QWidget>

namespace vuv {
class VuvIcon;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

// "Sent back by <name>", the last comment of HR in curly quotes, and what to do.
class SentBackBanner : public QWidget
{
    Q_OBJECT
public:
    explicit SentBackBanner(QWidget *parent = nullptr);
    void setReport(const DprReport &report);
    QString titleText() const;
    QString quoteText() const; // empty when no comment of HR
    static QString titleFor(const DprReport &report);
    static QString quoteFor(const DprReport &report);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VuvIcon *m_icon;
    VuvLabel *m_title;
    VuvLabel *m_quote;
    VuvLabel *m_footer;
};

// "<pet> is listening": a decorative pill in the top bar.
class ListeningChip : public QWidget
{
    Q_OBJECT
public:
    explicit ListeningChip(QWidget *parent = nullptr);
    void setPet(const QString &pet);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// A field's label above it, in the error colour when flagged.
class Labelled : public QWidget
{
    Q_OBJECT
public:
    Labelled(const QString &label, QWidget *child, QWidget *parent = nullptr);
    void setError(bool error);
    VuvLabel *label() const { return m_label; }

private:
    VuvLabel *m_label;
};

// The box of problems a submit found, announced as a live region.
class ProblemsBox : public QWidget
{
    Q_OBJECT
public:
    explicit ProblemsBox(QWidget *parent = nullptr);
    void setLines(const QStringList &lines);
    QStringList lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
    QWidget *m_column;
};

// The dashed "Add task" tile, or "<n> tasks is the limit" at half opacity.
class AddTaskTile : public Pressable
{
    Q_OBJECT
public:
    explicit AddTaskTile(QWidget *parent = nullptr);
    void setLimit(int maxTasks, bool atLimit);
    QString label() const { return text(); }
    bool atLimit() const { return m_atLimit; }
    QSize sizeHint() const override { return {200, 52}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_atLimit = false;
};

} // namespace vuv::employee
