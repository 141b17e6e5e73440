#pragma once

#include "models/DprTask.h"

#include <QWidget>

class QVBoxLayout;

namespace vuv::employee {

// The card look of a report's tiles: the card colour with a 1 px outline
// (outline variant in the light theme, the high container colour in the dark
// one). Content goes into layout().
class TileFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TileFrame(QWidget *parent = nullptr);
    QVBoxLayout *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column;
};

// One task of a report: its name with its status pill, and its description
// when it has one.
class TaskTile : public TileFrame
{
    Q_OBJECT
public:
    explicit TaskTile(const DprTask &task, QWidget *parent = nullptr);
    const DprTask &task() const { return m_task; }
    bool showsDescription() const { return m_hasDescription; }

private:
    DprTask m_task;
    bool m_hasDescription = false;
};

} // namespace vuv::employee
