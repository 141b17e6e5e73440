#pragma once

#include "features/staff/widgets/HrCard.h"
#include "ui/FootBar.h"
#include "ui/Pressable.h"

#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

namespace vuv {
class ProviderContainer;
class SmallSpinner;
} // namespace vuv

namespace vuv::staff {

// Where the profile goes back to once it is left, saved or deleted.
QString employeeDirectoryPath();

// The outcome of a profile's write (a save, an addition, a deletion) whose
// page went, or was moved to another employee, before it came, and that no
// page built again follows: the lists are read again and `text` is said in
// `place` (the window the page was in), its Open leading to `opens`.
void tellProfileWriteElsewhere(QWidget *place, ProviderContainer *container, const QString &employeeId,
                               const QString &text, const QString &opens, bool error);

// A profile card that follows its content's height: a field that gains an
// error or help line makes the card grow instead of being cut off.
class ProfileCard : public HrCard
{
    Q_OBJECT
public:
    explicit ProfileCard(QWidget *content, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The new employee's header tile: a neutral rounded square with an add icon.
class AddTile : public QWidget
{
    Q_OBJECT
public:
    explicit AddTile(int size, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A row that reacts to a click anywhere on it (the controls inside it keep
// their own clicks).
class TapRow : public QWidget
{
    Q_OBJECT
public:
    explicit TapRow(std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

// The profile's action bar: the card tone with a hairline on top, as wide as
// the body it is laid over.
class ProfileActionBar : public FootBar
{
    Q_OBJECT
public:
    static constexpr int barHeight = 68;
    // Above and below its line where that grows past the designed height.
    static constexpr int barPadding = 12;
    explicit ProfileActionBar(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An outlined button in the error colour, 40 high, with a leading icon.
// Disabled, its text and outline fade to the on-surface colour at 38 % and
// 12 %; it still shows its tooltip then.
class DangerOutlineButton : public Pressable
{
    Q_OBJECT
public:
    DangerOutlineButton(const QString &label, char32_t icon, QWidget *parent = nullptr);

    // While its write runs or is checked: a turning ring in place of the
    // icon, in its own colour, and presses are ignored.
    void setBusy(bool busy);
    bool isBusy() const { return Pressable::isBusy(); }
    QColor contentColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override { update(); }
    void changeEvent(QEvent *event) override;

private:
    QRectF iconRect() const;
    // The ring stands where the icon does, in the colour of the moment.
    void placeSpinner();

    char32_t m_icon;
    SmallSpinner *m_spinner = nullptr;
};

// A strip that scrolls its row sideways without showing a scroll bar: the
// wheel (either direction, as every faded strip) and the keyboard focus
// move it.
class SideStrip : public QScrollArea
{
    Q_OBJECT
public:
    explicit SideStrip(QWidget *parent = nullptr);
};

// The temporary-password dialog's panel: rounded, on the lowest surface
// container colour in the light theme and the high one in the dark theme.
class PasswordPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PasswordPanel(QWidget *parent = nullptr);
    static QColor fillColor();
    // 400 px wide where the window has room; narrower on a phone-wide window.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The password itself: plain text, selectable, monospaced, 16, on the input
// fill in a rounded box (a step lighter where the dialog itself has that tone).
class PasswordText : public QLabel
{
    Q_OBJECT
public:
    explicit PasswordText(const QString &password, QWidget *parent = nullptr);
    static QColor boxColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restyle();
};

} // namespace vuv::staff
