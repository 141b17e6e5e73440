#pragma once

#include "models/DprReport.h"
#include "widgets/Screen.h"

#include <QPointer>

namespace vuv::staff {

class HrField;
class HrPage;
class PhoneReview;
class ReportDetailPane;

// "/hr/inbox/<id>": the review pane inside a staff page, or the phone review
// below 600 of window width, chosen again whenever the window crosses it.
// Back (the header's button, Alt+Left, Escape) pops when there is a page
// below, else goes to the inbox.
class StaffReportScreen : public Screen
{
    Q_OBJECT
public:
    explicit StaffReportScreen(qint64 reportId, ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    static QString titleFor(const std::optional<DprReport> &report);
    static QString subtitleFor(const std::optional<DprReport> &report);

    qint64 reportId() const { return m_id; }
    bool isPhoneView() const { return m_phoneView != nullptr; }
    // One of the two is set once the screen is attached.
    HrPage *page() const { return m_page; }
    ReportDetailPane *pane() const { return m_pane; }
    PhoneReview *phone() const { return m_phoneView; }

    void back();

protected:
    void attached(ProviderContainer &container) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

public:
    // A reply not yet sent, as the layout that goes leaves it for the one
    // that comes: a change of width must not cost a word, the place typed
    // at or the focus.
    struct UnsentReply
    {
        QString text;
        int caret = 0;
        bool focused = false;
    };

private:
    void choose();
    // The reply box of the layout shown, null while it is not built.
    HrField *replyField() const;
    void putBackWhenShown(const UnsentReply &reply, int tries);
    void refreshTitle();

    qint64 m_id;
    bool m_shownBefore = false;
    std::optional<DprReport> m_report;
    QWidget *m_view = nullptr;
    HrPage *m_page = nullptr;
    ReportDetailPane *m_pane = nullptr;
    PhoneReview *m_phoneView = nullptr;
    std::optional<bool> m_shownPhone;
};

} // namespace vuv::staff
