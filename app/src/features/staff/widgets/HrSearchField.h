#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace vuv {
class Keycap;
class ProviderContainer;
} // namespace vuv

namespace vuv::staff {

// The staff header's search box. Return hands the trimmed text to the
// employee directory (directorySearchIntent), clears the box and opens
// "/hr/employees". Ctrl+K moves the focus into the field from anywhere in its
// window while the box is shown (also from another text field, which would
// take it as "delete to the end of the line").
class HrSearchField : public QWidget
{
    Q_OBJECT
public:
    explicit HrSearchField(QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    // The container to hand the intent to; found from the widget when unset.
    void setContainer(ProviderContainer *container);
    void submit();

    QSize sizeHint() const override { return m_size; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool isFocusShortcut(const QKeyEvent *event) const;
    void fitText();
    int editSides() const;

    QLineEdit *m_edit;
    Keycap *m_cap = nullptr;
    QSize m_size{300, 40};
    QPointer<ProviderContainer> m_container;
    // Whether the person put the focus in the field (and has not moved it away).
    bool m_chosen = false;
};

} // namespace vuv::staff
