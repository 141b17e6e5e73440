#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace vuv {
class VuvIconButton;
}

namespace vuv::staff {

// The directory's own search box: every change filters at once; the clear
// mark shows whenever the field holds any text, blanks included.
class DirectorySearch : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxWidth = 280;
    static constexpr int boxHeight = 40;

    explicit DirectorySearch(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setOnChanged(std::function<void(const QString &)> onChanged) { m_onChanged = std::move(onChanged); }
    QLineEdit *edit() const { return m_edit; }
    VuvIconButton *clearButton() const { return m_clear; }

    QSize sizeHint() const override { return {boxWidth, boxHeight}; }
    // The least width that shows the hint ("Search by name or ID") whole.
    int wholeHintWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_edit;
    VuvIconButton *m_clear;
    std::function<void(const QString &)> m_onChanged;
};

} // namespace vuv::staff
