#pragma once

#include "features/employee/garden/GardenModel.h"
#include "features/employee/garden/GardenPrefs.h"
#include "features/employee/today/TodayTexts.h"
#include "ui/LayerCache.h"

#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace vuv {
class VuvButton;
class VuvIcon;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class Fireflies;
class GardenPlant;
class Looping;
class Perch;
class SpeechBubble;
class TappableRevov;
class TintButton;

// What the garden card shows; the Today screen makes one per build.
struct GardenCardData
{
    GardenModel model;
    GardenPrefs prefs;
    QString firstName;
    FiledInfo filed;
    // Whoever last watered, and whether that notification is unread.
    std::optional<QString> wateredBy;
    bool freshWatering = false;
};

// The main card of the Today page with the garden on: the plant, the
// parakeet and its speech bubble, the streak with the month's shields, the
// bouquet and the way into today's report. Updated in place: the taps on the
// mascot count on across new data, and the plant's drops do not replay.
class GardenCard : public QWidget
{
    Q_OBJECT
public:
    GardenCard(std::function<void()> onFile, std::function<void()> onView, QWidget *parent = nullptr);
    void setData(const GardenCardData &data);

    int tapIndex() const { return m_tapIndex; }
    QString speech() const;
    // Tests: the mascot, and the texts shown.
    TappableRevov *mascot() const { return m_revov; }
    QString potLabel() const;
    QString bloomsLabel() const;
    QString streakLabel() const;
    QString shieldText() const;
    QString bouquetTitleText() const;
    QString bouquetCountText() const;
    // The call to action now shown: the button's label, the filed row's text or the away text.
    QString actionText() const;
    QWidget *fileButton() const;
    VuvButton *viewButton() const { return m_view; }
    const LayerCache &background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tapped();
    void placeStage();
    void placeRows();
    void showSpeech();
    void recolour();

    GardenCardData m_data;
    LayerCache m_background;
    int m_tapIndex = -1;
    bool m_placing = false;
    std::function<void()> m_onFile;
    std::function<void()> m_onView;

    Fireflies *m_flies;
    QBoxLayout *m_header;
    QVBoxLayout *m_potLines;
    QVBoxLayout *m_streakColumn;
    QHBoxLayout *m_shieldRow;
    QBoxLayout *m_bouquetRow;
    VuvLabel *m_pot;
    VuvLabel *m_blooms;
    class StreakChip *m_streakChip;
    VuvIcon *m_shieldIcon;
    VuvLabel *m_shield;
    QWidget *m_stage;
    GardenPlant *m_plant;
    Perch *m_perch;
    TappableRevov *m_revov;
    SpeechBubble *m_bubble;
    VuvLabel *m_bouquetTitle;
    VuvLabel *m_bouquetCount;
    QWidget *m_cells;
    TintButton *m_file;
    QWidget *m_filedRow;
    VuvIcon *m_filedIcon;
    VuvLabel *m_filedText;
    VuvButton *m_view;
    QWidget *m_awayBlock;
    VuvLabel *m_awayText;
    VuvButton *m_fileAnyway;
};

} // namespace vuv::employee
