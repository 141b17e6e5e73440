#pragma once

#include <QWidget>

#include <functional>

namespace vuv {

class VuvLabel;
class VuvIcon;
class Pressable;

enum class BannerKind { offline, locked, error, info };

// A coloured message strip: icon, title, optional second line and an optional
// text action at the end. Announced to assistive technology when shown or
// changed.
class VuvBanner : public QWidget
{
    Q_OBJECT
public:
    VuvBanner(BannerKind kind, const QString &title, const QString &message = {}, QWidget *parent = nullptr);

    void setKind(BannerKind kind);
    BannerKind kind() const { return m_kind; }
    void setTitle(const QString &title);
    void setMessage(const QString &message);
    // A text action; an empty label removes it.
    void setAction(const QString &label, std::function<void()> onAction);

    VuvLabel *titleLabel() const { return m_title; }
    VuvLabel *messageLabel() const { return m_message; }
    Pressable *actionButton() const { return m_action; }
    QColor fillColor() const;
    QColor contentColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyKind();
    void announce();

    BannerKind m_kind;
    VuvIcon *m_icon;
    VuvLabel *m_title;
    VuvLabel *m_message;
    Pressable *m_action = nullptr;
};

} // namespace vuv
