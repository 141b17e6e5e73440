#pragma once

#include "models/DprTask.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace vuv {
class InlineError;
class Outset;
class StatusSelector;
class VuvIcon;
class VuvIconButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class FieldBox;
class LimitedTextEdit;

// One task of the report editor: its heading with the drag handle and the
// delete button, the name, the description and the status. The card is the
// task: it keeps its id, texts and status for the life of the editor (also
// while deleted and waiting for "Undo").
class TaskCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kEnterMs = 350;
    static constexpr qreal kRadius = 18.75;
    static inline const QString kNameError = QStringLiteral("Add a short name, e.g. \"Client follow-up\"");
    static inline const QString kDescriptionError = QStringLiteral("Add a line about it, even a few words");

    struct Actions
    {
        std::function<void()> remove;
        std::function<void()> edited;            // a text or the status changed
        std::function<void(int)> move;           // Alt+Up (-1) or Alt+Down (+1)
        std::function<void(QPoint)> dragStarted; // pressed the handle at this global point
        std::function<void(QPoint)> dragMoved;   // the pointer moved to here while pressed
        std::function<void(int)> dragged;        // released the handle at this global y
    };

    TaskCard(int id, const DprTask &task, Actions actions, QWidget *parent = nullptr);

    int id() const { return m_id; }
    QString name() const;
    QString description() const;
    TaskStatus status() const { return m_status; }
    // Trimmed texts and the status.
    DprTask toTask() const;
    bool unnamed() const;
    bool undescribed() const;
    bool inError() const;

    void setPosition(int index);
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    void setShowErrors(bool show);

    QLineEdit *nameEdit() const { return m_name; }
    LimitedTextEdit *descriptionEdit() const { return m_description; }
    StatusSelector *statusSelector() const { return m_selector; }
    VuvIconButton *deleteButton() const { return m_delete; }
    QWidget *dragHandle() const { return m_handle; }
    QString heading() const;
    bool nameErrorShown() const;
    bool descriptionErrorShown() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void updateShadow();

    int m_id;
    TaskStatus m_status;
    Actions m_actions;
    int m_index = 0;
    bool m_editable = true;
    bool m_showErrors = false;
    QWidget *m_handle;
    VuvLabel *m_heading;
    VuvIconButton *m_delete;
    QLineEdit *m_name;
    FieldBox *m_nameBox;
    InlineError *m_nameError;
    LimitedTextEdit *m_description;
    FieldBox *m_descriptionBox;
    InlineError *m_descriptionError;
    StatusSelector *m_selector;
    QPointer<Outset> m_shadow;
    QPointer<Outset> m_handleRing;
    bool m_dragging = false;
};

} // namespace vuv::employee
