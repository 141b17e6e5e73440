#pragma once

#include "features/employee/garden/GardenModel.h"
#include "theme/Typography.h"

#include <QWidget>

class QBoxLayout;

namespace vuv {
class VuvAvatar;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

// The person at the top of Me: the avatar beside the name and the lines
// under it, which wrap. Where the longest word has no room beside the avatar
// (a phone at a larger desktop text) the avatar stands above them instead,
// so no word is broken and nothing reaches past the page; a word too wide
// even so is set a little smaller.
class ProfileHeader : public QWidget
{
    Q_OBJECT
public:
    ProfileHeader(VuvAvatar *avatar, const QList<VuvLabel *> &lines, QWidget *parent = nullptr);
    // After a text changed: the avatar goes beside or above again.
    void fit();
    bool avatarAbove() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int longestWord() const;

    VuvAvatar *m_avatar;
    QList<VuvLabel *> m_lines;
    QList<TextStyle> m_styles; // as designed, before any is set smaller
    QBoxLayout *m_row;
};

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
