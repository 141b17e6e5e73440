#pragma once

#include "features/employee/garden/GardenModel.h"

#include <QWidget>

namespace vuv::employee {

// One month of the flower album: its flower (or a padlock), the flower's name
// and how the month went.
class AlbumCard : public QWidget
{
    Q_OBJECT
public:
    AlbumCard(const AlbumMonth &month, int frame, QWidget *parent = nullptr);
    const AlbumMonth &month() const { return m_month; }
    QString caption() const { return m_caption; }
    static QString captionFor(const AlbumMonth &month, int frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AlbumMonth m_month;
    QString m_caption;
    QWidget *m_picture;
};

// The financial year's flower album: a header with the collected count and
// the twelve months, three to a row.
class Album : public QWidget
{
    Q_OBJECT
public:
    explicit Album(const GardenModel &model, QWidget *parent = nullptr);
    QList<AlbumCard *> cards() const { return m_cards; }
    static QString headerLine(const GardenModel &model);

private:
    QList<AlbumCard *> m_cards;
};

} // namespace vuv::employee
