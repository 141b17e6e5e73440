#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace vuv::staff {

// A time of day typed on the daily sheet: digits and ":" only, at most five
// characters, handed on as typed. It shows danger while it is not focused and
// either flagged or holding a text that is not a time.
class TimeField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int boxHeight = 38;

    explicit TimeField(const QString &label, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    // Replaces the text only when it differs, the cursor at its end.
    void setValue(const QString &value);
    QString value() const;
    void setFieldEnabled(bool enabled);
    bool isFieldEnabled() const { return m_enabled; }
    void setFlagged(bool flagged);
    void setOnChanged(std::function<void(const QString &)> onChanged) { m_onChanged = std::move(onChanged); }

    // Drawn in danger now.
    bool inDanger() const;
    QLineEdit *editor() const { return m_edit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    std::function<void(const QString &)> m_onChanged;
    bool m_enabled = true;
    bool m_flagged = false;
};

} // namespace vuv::staff
