#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace vuv {
class ProviderContainer;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class HrBell;
class HrCircleButton;
class HrSearchField;

// The window holding `context` is narrower than 600 (600 itself is not a phone).
bool isPhone(const QWidget *context);
bool isPhoneWidth(int windowWidth);
// The user's text scale turns a size of 10 into 13 or more.
bool largeText();

// The frame of every staff page: a header (back, title and subtitle, the
// page's actions, the search field from 1100 px, the bell) above the body,
// with an optional overlay laid over the body (a sticky bar).
class HrPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int searchMinWidth = 1100;

    struct Options
    {
        QString title;
        QString subtitle;
        std::function<void()> onBack = {};
        bool showSearch = false;
    };

    explicit HrPage(Options options, QWidget *body = nullptr, ProviderContainer *container = nullptr,
                    QWidget *parent = nullptr);

    // The staff pages that the phone's bottom bar does not hold get a back
    // button to "/hr/more" on a phone.
    static bool phoneBackFor(const QString &path);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }
    void addAction(QWidget *action);
    // Laid over the body at its size hint, aligned as asked, `margin` inside.
    void setOverlay(QWidget *overlay, Qt::Alignment alignment = Qt::AlignBottom | Qt::AlignHCenter, int margin = 16);
    QWidget *overlay() const { return m_overlay; }

    // For tests and previews: what the header shows now.
    int headerHeight() const;
    int headerPadding() const;
    qreal titleSize() const;
    HrCircleButton *backButton() const { return m_back; }
    bool showsBack() const;
    HrSearchField *searchField() const { return m_search; }
    bool showsSearch() const;
    HrBell *bell() const { return m_bell; }
    VuvLabel *titleLabel() const { return m_title; }
    VuvLabel *subtitleLabel() const { return m_subtitle; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void holdFocusIfAdrift();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Header;
    void attach();
    void relayout();
    void placeOverlay();
    int windowWidth() const;
    std::function<void()> backAction() const;
    void goBack();

    Options m_options;
    QPointer<ProviderContainer> m_container;
    QPointer<QWidget> m_window;
    Header *m_header;
    HrCircleButton *m_back;
    QWidget *m_backGap;
    QWidget *m_phoneGap;
    VuvLabel *m_title;
    VuvLabel *m_subtitle;
    QWidget *m_actions;
    QWidget *m_searchGap;
    HrSearchField *m_search;
    HrBell *m_bell;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_overlay;
    Qt::Alignment m_overlayAlignment = Qt::AlignBottom | Qt::AlignHCenter;
    int m_overlayMargin = 16;
    bool m_routerWatched = false;
};

} // namespace vuv::staff
