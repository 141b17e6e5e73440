#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace vuv {

class VuvIconButton;
class VuvLabel;

// The left half of the wide sign-in card: the product's pitch on the brand
// gradient and, once a server is known, which one.
class AuthBrandPane : public QWidget
{
    Q_OBJECT
public:
    explicit AuthBrandPane(QWidget *parent = nullptr);

    // "<host>:<port> · connected" (the port when the address names one);
    // none hides the line.
    void setServerHost(const std::optional<QString> &host);
    QString serverLine() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VuvLabel *m_server;
};

// The frame every sign-in screen shares. Below 840 logical pixels the form
// fills the window; from 840 it sits in the right half of a centred card whose
// left half is the brand pane.
//
//   +------------------------- window (surfaceContainer) ---------------------+
//   |      +----------- card: at most 1040 x 640, 24 from the edges ------+   |
//   |      |  brand pane            |  44 | back?                   | 44  |   |
//   |      |  (gradient)            |     | content                 |     |   |
//   |      |                        |     | ~ flexible gap ~        |     |   |
//   |      |                        |     | main action / footer    |     |   |
//   |      +------------------------+------------------------------------+   |
//   +--------------------------------------------------------------------------+
//
// The form column is at least as tall as its scroll area, so the main action
// rests at the bottom of a short form and scrolls with a long one; the card
// is at most 640 high, a longer form scrolls inside it.
class AuthScaffold : public QWidget
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 840;

    explicit AuthScaffold(QWidget *parent = nullptr);

    void setContent(QWidget *content);
    void setMainAction(QWidget *action);
    void setFooter(QWidget *footer);
    // A back button heads the form while an action is set; Escape runs it too
    // when system back is allowed.
    void setBackAction(std::function<void()> back);
    void setSystemBackAllowed(bool allowed);
    bool systemBackAllowed() const { return m_systemBack; }

    bool isWide() const { return m_wide; }
    // Where the card stands in the wide layout.
    QRect cardRect() const;
    AuthBrandPane *brandPane() const { return m_brand; }
    QScrollArea *formArea() const { return m_scroll; }
    VuvIconButton *backButton() const { return m_back; }

signals:
    void wideChanged(bool wide);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void place();
    QList<QWidget *> rows() const;
    void endOnWholeRow();

    AuthBrandPane *m_brand;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QVBoxLayout *m_layout;
    VuvIconButton *m_back;
    QWidget *m_contentSlot;
    QWidget *m_actionSlot;
    QWidget *m_footerSlot;
    QSpacerItem *m_footerGap;
    QList<QWidget *> m_barEnds; // room for the card's corners at the scroll bar's ends
    std::function<void()> m_onBack;
    bool m_systemBack = true;
    bool m_wide = false;
    bool m_shadowPainted = false;
    bool m_snapPending = false;
    QRect m_formRect;
    int m_wholeRows = 0;
};

} // namespace vuv
