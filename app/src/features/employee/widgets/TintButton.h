#pragma once

#include "ui/Pressable.h"
#include "ui/SpinTurn.h"

#include <QColor>

#include <optional>

class QVariantAnimation;

namespace vuv {
class AnimatedValue;
}

namespace vuv::employee {

struct TintButtonLook
{
    QColor fill;
    QColor foreground;
    std::optional<char32_t> leading = std::nullopt;
    std::optional<char32_t> trailing = std::nullopt;
    int height = 52;
    qreal radius = 16;
    qreal fontSize = 15;
    int fontWeight = 800;
    // A coloured glow under the button, light theme only.
    std::optional<QColor> glow = std::nullopt;
};

// The large filled button of the employee screens. While loading it shows a
// small ring in place of the leading icon, keeps its colours and takes no
// input (click, Enter and Space alike).
class TintButton : public Pressable
{
    Q_OBJECT
public:
    TintButton(const QString &label, const TintButtonLook &look, QWidget *parent = nullptr);

    QString label() const { return text(); }
    void setLabel(const QString &label);
    // The label as it is drawn at the current size: whole (on one line or, in
    // a tall enough button, more), or cut with an ellipsis.
    QString shownLabel() const;
    const TintButtonLook &look() const { return m_look; }
    void setLook(const TintButtonLook &look);
    void setLoading(bool loading);
    bool isLoading() const { return isBusy(); }
    // Whether the glow is painted now (given, and the theme is light).
    bool glowShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateOutset();
    qreal contentWidth(qreal labelWidth) const;
    qreal labelRoom() const;
    qreal labelRoomAt(int width) const;
    // The lines the whole label takes at `width`.
    int labelLinesAt(int width) const;
    // The lines a button of `height` has room for.
    int linesHeldBy(int height) const;
    int shownLines() const;

    TintButtonLook m_look;
    AnimatedValue *m_overlay;
    SpinTurn m_spin{this};
};

} // namespace vuv::employee
