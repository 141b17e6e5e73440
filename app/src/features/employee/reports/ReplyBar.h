#pragma once

#include "ui/FootBar.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <functional>
#include <optional>

namespace vuv {
class SmallSpinner;
class VuvIconButton;
} // namespace vuv

namespace vuv::employee {

// The reply's text box: plain text only, one to four visible lines, at most
// `maxLength` UTF-16 units (typing stops there). Enter submits; Shift+Enter
// starts a new line.
class ReplyEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int maxLength = 2000;
    explicit ReplyEdit(QWidget *parent = nullptr);
    QString text() const { return toPlainText(); }
    // Shown while the box is empty.
    void setHint(const QString &hint)
    {
        m_hint = hint;
        viewport()->update();
    }
    QString hint() const { return m_hint; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void clamp();
    void applyTextSize();
    int visibleLines() const;

    QString m_hint;
};

// The pill around the reply's text box, outlined while it has the focus.
class ReplyField : public QWidget
{
    Q_OBJECT
public:
    explicit ReplyField(ReplyEdit *edit, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReplyEdit *m_edit;
};

// The bar under a filed report where the employee answers: the text box,
// hinting whom they answer, and a send button that a progress ring replaces
// while the reply is on its way.
class ReplyBar : public FootBar
{
    Q_OBJECT
public:
    explicit ReplyBar(std::function<void()> onSend, QWidget *parent = nullptr);

    // "Reply to <first name>…" for the last staff member who commented, else
    // "Write a reply…". A blank name reads "Reply to …".
    static QString hintFor(const std::optional<QString> &staffAuthor);

    void setStaffAuthor(const std::optional<QString> &author);
    void setSending(bool sending);
    bool isSending() const { return m_sending; }
    ReplyEdit *edit() const { return m_edit; }
    VuvIconButton *sendButton() const { return m_send; }
    QString text() const { return m_edit->text(); }
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    std::function<void()> m_onSend;
    ReplyEdit *m_edit;
    VuvIconButton *m_send;
    SmallSpinner *m_spinner;
    bool m_sending = false;
};

} // namespace vuv::employee
