#pragma once

#include "theme/Typography.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

namespace vuv {

class AnimatedValue;
class InlineError;

// Makes an obscured `edit` draw its text as "•" whatever the application
// style would pick.
void useBulletCharacter(QLineEdit *edit);
class VuvIcon;
class VuvLabel;
class Outset;

// A labelled single-line field in a rounded box that shows hover, focus,
// error and disabled states. The field owns its QLineEdit (the editing
// controller); read and write the text through it or text()/setText().
//
// Its edges are the box's: the focus halo is painted outside it, so a field
// lines up with the titles, cards and buttons around it.
class VuvField : public QWidget
{
    Q_OBJECT
public:
    explicit VuvField(const QString &label, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const { return m_edit->text(); }
    void setText(const QString &text) { m_edit->setText(text); }
    QString label() const;

    void setHint(const QString &hint);
    // A present error puts the field in its error state and shows the text under the box.
    void setError(const std::optional<QString> &error);
    std::optional<QString> error() const { return m_error; }
    // Bullets instead of the text; an obscured field never copies, cuts or drags its text out.
    void setObscure(bool obscure);
    bool isObscured() const { return m_edit->echoMode() != QLineEdit::Normal; }
    void setPrefixIcon(std::optional<char32_t> icon);
    // Drawn at the end of the box; the field takes ownership.
    void setSuffix(QWidget *suffix);
    QWidget *suffix() const { return m_suffix; }
    // Of the typed text; vuvText(16) unless set.
    void setTextStyle(const TextStyle &style);
    void setMinHeight(int height);
    void setAutofocus(bool autofocus) { m_autofocus = autofocus; }

    bool isFieldFocused() const;
    bool isHovered() const { return m_hovered; }
    // Puts the field into a state without input, for the gallery and tests.
    void showState(bool hovered, bool focused);

    // The look the current state asks for (the targets of the 150 ms animation).
    struct Look
    {
        QColor label;
        QColor fill;
        QColor border;
        qreal borderWidth = 0;
        QColor halo; // transparent: none
    };
    Look look() const;

signals:
    void changed(const QString &text);
    void submitted(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void applyPalette();
    QRectF boxRect() const;
    void updateHalo();

    VuvLabel *m_label;
    QWidget *m_box;
    VuvIcon *m_prefix = nullptr;
    QLineEdit *m_edit;
    QPointer<QWidget> m_suffix;
    InlineError *m_errorLine;
    QWidget *m_errorGap;
    std::optional<QString> m_error;
    TextStyle m_style;
    bool m_hovered = false;
    std::optional<bool> m_forcedFocus;
    bool m_autofocus = false;
    void takeAutofocus();
    Look m_from;
    Look m_to;
    AnimatedValue *m_change;
    Outset *m_halo = nullptr;
};

} // namespace vuv
