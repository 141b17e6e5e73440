#pragma once

#include <QPointer>
#include <QValidator>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace vuv {
class AnimatedValue;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

// The staff forms' labelled text field: label above, an optional prefix
// ("₹") inside the box, help or error below. The form owns the validation and
// hands the field its error text; an empty error draws the error state
// without a line under the box.
//
// One line by default (`height` high); setMaxLines(n > 1) makes it a text
// area exactly n lines high, whatever the height, its text scrolling inside.
class HrField : public QWidget
{
    Q_OBJECT
public:
    explicit HrField(const QString &label = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // The editor: a QLineEdit for one line, a QPlainTextEdit for several.
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multi; }

    void setLabel(const QString &label);
    void setHint(const QString &hint);
    void setHelp(const QString &help);
    QString help() const { return m_help; }
    void setError(const std::optional<QString> &error);
    std::optional<QString> error() const { return m_error; }
    void setPrefix(const QString &prefix);
    void setMono(bool mono);
    void setBoxHeight(int height); // one-line fields; 44 unless set
    void setFontSize(qreal size);  // 14 unless set
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    // "•" instead of the text; an obscured text is never copied, cut or dragged out.
    void setObscure(bool obscure);
    // Applied to every edit, typed or pasted (one-line fields). Not owned.
    void setInputFilter(QValidator *filter);
    void setOnChanged(std::function<void(const QString &)> onChanged) { m_onChanged = std::move(onChanged); }

    // For layout checks: the label, the box, the prefix and the line under the box.
    VuvLabel *labelWidget() const { return m_label; }
    QWidget *box() const;
    VuvLabel *prefixWidget() const { return m_prefix; }
    VuvLabel *messageWidget() const { return m_message; }
    QWidget *editor() const;

    struct Look
    {
        QColor fill;
        QColor border;
        qreal borderWidth = 1.5;
    };
    Look look() const; // the look the current state asks for

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Box;

    void buildEditor();
    void nameEditor();
    void restyle();
    void placeHint();
    void refreshLook();
    void refreshMessage();
    void changed();

    QString m_labelText;
    QString m_hint;
    QString m_help;
    std::optional<QString> m_error;
    bool m_mono = false;
    int m_height = 44;
    qreal m_fontSize = 14;
    int m_maxLines = 1;
    bool m_obscure = false;
    QPointer<QValidator> m_filter;
    std::function<void(const QString &)> m_onChanged;

    VuvLabel *m_label;
    Box *m_box;
    // The hint under the box, where the box has no room for it.
    QWidget *m_hintGap;
    VuvLabel *m_hintLine;
    VuvLabel *m_prefix;
    QWidget *m_prefixGap;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    QWidget *m_messageGap;
    VuvLabel *m_message;
    Look m_from;
    Look m_to;
    AnimatedValue *m_change;
};

} // namespace vuv::staff
