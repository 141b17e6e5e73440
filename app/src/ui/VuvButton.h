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

// Where the icon stands in reading order: before the label (the usual) or
// after it (a "go on" arrow: "Open daily attendance →").
enum class VuvButtonIconSide { leading, trailing };
const VuvButtonMetrics &buttonMetrics(VuvButtonSize size);

// The text button of the system: five variants, four sizes, an optional
// leading or trailing icon and a loading state (a spinner in place of the
// icon; presses ignored). Enabled when it has an action and is not loading.
// The row follows the layout direction: in right-to-left text a trailing
// icon stands left of the label.
//
//   auto *save = new VuvButton(u"Save"_s, VuvButtonVariant::primary, VuvButtonSize::medium);
//   save->setIcon(icons::check);
//   save->setOnPressed([this] { submit(); });
//
//   auto *open = new VuvButton(u"Open"_s, VuvButtonVariant::secondary, VuvButtonSize::small);
//   open->setIcon(0xE5C8, VuvButtonIconSide::trailing, VuvButton::mirrorInRtl);
class VuvButton : public Pressable
{
    Q_OBJECT
public:
    VuvButton(const QString &label, VuvButtonVariant variant, VuvButtonSize size, QWidget *parent = nullptr);

    QString label() const { return text(); }
    void setLabel(const QString &label);
    // Arrows point along the reading direction: mirrored in right-to-left text.
    static constexpr bool mirrorInRtl = true;
    void setIcon(std::optional<char32_t> icon, VuvButtonIconSide side = VuvButtonIconSide::leading,
                 bool mirroredInRtl = false);
    VuvButtonIconSide iconSide() const { return m_iconSide; }
    // Where the icon (or the spinner) is drawn now, in the button's coordinates; empty without one,
    // and while the button is too narrow for both its icon and its whole label.
    QRectF iconRect() const;
    // Where the label is drawn now.
    QRectF labelRect() const;
    void setVariant(VuvButtonVariant variant);
    VuvButtonVariant variant() const { return m_variant; }
    void setButtonSize(VuvButtonSize size);
    VuvButtonSize buttonSize() const { return m_size; }
    void setLoading(bool loading);
    bool isLoading() const { return isBusy(); }
    // Takes the full available width, content centred.
    void setExpand(bool expand);
    // A label longer than the width the row leaves takes more lines, and the
    // button grows to hold them, instead of ending in "…" (a phone's width at
    // a larger desktop text). Its height stays its size's wherever one line fits.
    void setWraps(bool wraps);
    bool wraps() const { return m_wraps; }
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
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void interactionUpdated() override;
    void showEvent(QShowEvent *event) override;

private:
    bool enabledLook() const;
    qreal labelWidth() const;
    qreal leadWidth() const; // icon or spinner plus its gap
    qreal labelRoomAt(int width) const;
    int labelLinesAt(int width) const;
    int shownLines() const;
    void relayout();
    std::pair<qreal, qreal> paddingFor(bool lead) const;
    qreal leadWidthFor(bool lead) const;
    bool iconShown() const;
    void updateOutset();
    bool iconOnLeft() const;
    struct Row
    {
        QRectF lead; // icon or spinner, empty without
        QRectF label;
        QString text;
        bool wrapped = false;
    };
    Row row() const;

    VuvButtonVariant m_variant;
    std::optional<QColor> m_ink;
    VuvButtonSize m_size;
    std::optional<char32_t> m_icon;
    VuvButtonIconSide m_iconSide = VuvButtonIconSide::leading;
    bool m_mirroredInRtl = false;
    bool m_expand = false;
    bool m_wraps = false;
    AnimatedValue *m_overlay;   // overlay amount t
    AnimatedValue *m_elevation; // 0 none, 1, 2: cross-faded shadow levels
    AnimatedValue *m_scale;     // press scale
    SpinTurn m_spin{this};
};

} // namespace vuv
