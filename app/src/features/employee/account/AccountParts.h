#pragma once

#include "features/employee/garden/GardenModel.h"

#include <QWidget>

namespace vuv::employee {

// Three tiles of the garden's game: shields left, words learned, the album.
class GameStats : public QWidget
{
    Q_OBJECT
public:
    explicit GameStats(QWidget *parent = nullptr);
    void setModel(const GardenModel &model);
    // Each tile as a screen reader reads it ("2 Shields").
    QStringList tileNames() const;

private:
    QList<QWidget *> m_tiles;
};

// That the garden is the employee's own business.
class PrivacyNote : public QWidget
{
    Q_OBJECT
public:
    static inline const QString text = QStringLiteral(
        "Your garden is private. HR can't see it, and game rewards never affect pay, appraisal or attendance.");
    explicit PrivacyNote(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace vuv::employee
