#pragma once

#include "ui/Pressable.h"
#include "ui/SpinTurn.h"

#include <QColor>

#include <optional>

class QVariantAnimation;

namespace vuv {

class AnimatedValue;

enum class VuvButtonVariant { primary, secondary, tonal, ghost, destructive };

// Metrics of one button size, in logical pixels.
struct VuvButtonMetrics
{
    int height;
    qreal radius;
    qreal fontSize;
    qreal iconSize;
    qreal gap;
    qreal padLeft;  // with an icon or the spinner
    qreal padRight; // with an icon or the spinner
    qreal padBare;  // each side, without icon and spinner
};

enum class VuvButtonSize { large, medium, dialog, small };
const VuvButtonMetrics &buttonMetrics(VuvButtonSize size);

// The text button of the system: five variants, four sizes, an optional
// leading icon and a loading state (a spinner in place of the icon; presses
// ignored). Enabled when it has an action and is not loading.
//
//   auto *save = new VuvButton(u"Save"_s, VuvButtonVariant::primary, VuvButtonSize::medium);
//   save->setIcon(icons::check);
//   save->setOnPressed([this] { submit(); });
class VuvButton : public Pressable
{
    Q_OBJECT
public:
    VuvButton(const QString &label, VuvButtonVariant variant, VuvButtonSize size, QWidget *parent = nullptr);

    QString label() const { return text(); }
    void setLabel(const QString &label);
    void setIcon(std::optional<char32_t> icon);
    void setVariant(VuvButtonVariant variant);
    VuvButtonVariant variant() const { return m_variant; }
    void setButtonSize(VuvButtonSize size);
    VuvButtonSize buttonSize() const { return m_size; }
    void setLoading(bool loading);
    bool isLoading() const { return isBusy(); }
    // Takes the full available width, content centred.
    void setExpand(bool expand);
    // The label's and icon's colour while enabled, instead of the variant's
    // (an outlined button on a tinted banner); none restores the variant's.
    void setInk(std::optional<QColor> ink);

    // What the current state paints, for tests and previews.
    QColor boxColor() const;
    QColor contentColor() const;
    std::optional<QColor> outlineColor() const;
    int shadowLevel() const; // 0 none, else the token level
    qreal pressScale() const;
    qreal opacity() const { return isLoading() ? 0.92 : 1.0; }
    // The label as drawn at the current width (with the ellipsis when cut).
    QString shownLabel() const;
    // Horizontal padding (left, right) for the current icon/spinner state.
    std::pair<qreal, qreal> padding() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void interactionUpdated() override;
    void showEvent(QShowEvent *event) override;

private:
    bool enabledLook() const;
    qreal labelWidth() const;
    qreal leadWidth() const; // icon or spinner plus its gap
    void updateOutset();

    VuvButtonVariant m_variant;
    std::optional<QColor> m_ink;
    VuvButtonSize m_size;
    std::optional<char32_t> m_icon;
    bool m_expand = false;
    AnimatedValue *m_overlay;   // overlay amount t
    AnimatedValue *m_elevation; // 0 none, 1, 2: cross-faded shadow levels
    AnimatedValue *m_scale;     // press scale
    SpinTurn m_spin{this};
};

} // namespace vuv
