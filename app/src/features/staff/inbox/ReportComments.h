#pragma once

#include "models/DprReport.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

class QBoxLayout;

namespace vuv {
class ProviderContainer;
class VuvAvatar;
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class HrChip;
class HrField;
class HrIn;

// One comment: the author's avatar, "name · time" (and " · reply" for the
// employee's answers), and the body in a bubble at most 560 wide.
class CommentEntry : public QWidget
{
    Q_OBJECT
public:
    static constexpr int bubbleMaxWidth = 560;

    CommentEntry(const DprComment &comment, bool own, QWidget *parent = nullptr);

    // "Meera Iyer · 6:42 PM", "Asha · 6:50 PM · reply"; the time is empty
    // when it cannot be read.
    static QString metaLine(const DprComment &comment);
    // The signed-in staff member wrote it: same name, and not an employee reply.
    static bool isOwn(const DprComment &comment, const QString &accountName);

    void setComment(const DprComment &comment, bool own);
    bool isOwnComment() const { return m_own; }
    VuvAvatar *avatar() const { return m_avatar; }
    // The line after the author's name (" · 6:42 PM · reply").
    VuvLabel *metaLabel() const { return m_meta; }
    VuvLabel *authorLabel() const { return m_author; }
    VuvLabel *bodyLabel() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void recolour();
    // The author's name and the time on one line, or the time under the
    // name where both do not fit (a long name at a larger desktop text).
    void placeMeta();

    bool m_own = false;
    VuvAvatar *m_avatar;
    VuvLabel *m_author;
    VuvLabel *m_meta;
    VuvLabel *m_body;
    QBoxLayout *m_line = nullptr;
    QString m_metaText;
    bool m_metaUnder = false;
};

// The report's comment thread, entries keyed by comment id so that a reload
// keeps them (and their entrances) in place.
class ReportComments : public QWidget
{
    Q_OBJECT
public:
    // Watches the session for the signed-in name.
    explicit ReportComments(ProviderContainer *container, QWidget *parent = nullptr);

    void setReport(const DprReport &report);
    QList<CommentEntry *> entries() const;
    VuvLabel *emptyLabel() const { return m_empty; }

private:
    void rebuild(bool newOnesCame = false);

    DprReport m_report;
    QString m_accountName;
    QBoxLayout *m_column;
    VuvLabel *m_empty;
    QHash<qint64, HrIn *> m_entries;
    bool m_built = false;
    // The comment that came last while the thread was shown: it counts as
    // the pane's foot, with the composer under it.
    QPointer<HrIn> m_newest;
};

// The card under the thread: a comment field, the two quick texts and
// "Send". One send at a time; the field empties after a success only when it
// still holds what it held when the send left.
class CommentComposer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int sideBySideFrom = 520;

    explicit CommentComposer(ProviderContainer *container, QWidget *parent = nullptr);

    void setReport(const DprReport &report);
    HrField *field() const { return m_field; }
    VuvButton *sendButton() const { return m_send; }
    QList<HrChip *> chips() const { return m_chips; }
    bool isBusy() const { return m_busy; }
    bool isSideBySide() const { return m_sideBySide; }

    // Sends `text` (the field's or a chip's).
    QCoro::Task<void> send(QString text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setBusy(bool busy);
    void fitLines();

    QPointer<ProviderContainer> m_container;
    DprReport m_report;
    bool m_busy = false;
    bool m_sideBySide = true;
    QBoxLayout *m_layout;
    HrField *m_field;
    VuvButton *m_send;
    QList<HrChip *> m_chips;
};

} // namespace vuv::staff
