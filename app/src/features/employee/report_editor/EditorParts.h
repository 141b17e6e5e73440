#pragma once

// The small pieces of the report editor's form.

#include "models/DprReport.h"
#include "ui/Pressable.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace vuv {
class AnimatedValue;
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

// A banner that slides down into the form from behind the item above it,
// pushing the rest down, over 300 ms (at once under reduced motion or before
// the form is first shown). It leaves at once.
class SlideIn : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSlideMs = 300;

    explicit SlideIn(QWidget *child, QWidget *parent = nullptr);
    void setShown(bool shown);
    // 0 hidden, 1 fully in.
    qreal progress() const;
    QWidget *child() const { return m_child; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int childHeight(int width) const;
    void place();

    QWidget *m_child;
    AnimatedValue *m_in;
};

// The picture of a task card that follows the pointer while the card is
// dragged to a new place, lifted on a shadow. It takes no input.
class FloatingCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRoom = 28; // around the card, for its shadow

    FloatingCard(const QPixmap &picture, QWidget *parent);
    // Puts the card's top left at `topLeft` of the parent.
    void placeCardAt(QPoint topLeft);
    QRect cardGeometry() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace vuv::employee
