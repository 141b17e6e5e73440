#pragma once

#include "payroll/Payslip.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QAbstractButton;

namespace vuv {
class AnimatedValue;
class ApiClient;
class FileDialogs;
class OverlayRoute;
class Printing;
class ProviderContainer;
class StateCard;
} // namespace vuv

namespace vuv::staff {

class SalarySlipPage;

// Fetches one employee's slip of a month and shows it over the page as an A4
// preview with "Print / PDF". Completes when the overlay has closed, or at
// once (showing nothing) when no server is known. The fetch starts before
// the overlay opens and runs once; its answer is dropped if the overlay has
// gone by then.
QCoro::Task<void> showSalarySlip(QWidget *context, ProviderContainer &container, QString employeeId, QString monthKey);

// The overlay's content: a column scrolled by the wheel and the keys, at most 595 px wide, holding a
// title line with the print and close buttons over the slip, a progress
// indicator while it loads, or an error card when it could not be loaded.
class SlipOverlay : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxColumn = 595;
    static constexpr int minColumn = 200;

    SlipOverlay(std::shared_ptr<const ApiClient> api, QCoro::Task<Payslip> fetch, Printing *printing,
                QWidget *parent = nullptr);
    ~SlipOverlay() override;

    // The route it is shown in; closing it closes the overlay.
    void setRoute(OverlayRoute *route);
    // The save dialog that takes the slip as a PDF when the print server
    // does not answer.
    void setFileDialogs(FileDialogs *dialogs);

    bool isLoading() const { return !m_slip && !m_error; }
    const std::optional<Payslip> &slip() const { return m_slip; }
    QAbstractButton *printButton() const { return m_print; }
    QAbstractButton *closeButton() const { return m_close; }
    StateCard *errorCard() const { return m_errorCard; }
    SalarySlipPage *page() const { return m_page; }
    // The preview as laid out in the column (scaled down, never up).
    QRect previewRect() const;
    qreal previewScale() const;

    // "Print / PDF": the slip painted onto the printer the dialog gives.
    QCoro::Task<void> print();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Column;
    class Preview;

    QCoro::Task<void> load(std::shared_ptr<const ApiClient> api, QCoro::Task<Payslip> fetch);
    void relayout();
    void scrollBy(int dy);
    bool isShown() const;

    Column *m_column;
    QAbstractButton *m_print;
    QAbstractButton *m_close;
    QWidget *m_spinner;
    StateCard *m_errorCard = nullptr;
    Preview *m_preview = nullptr;
    SalarySlipPage *m_page = nullptr;
    AnimatedValue *m_enter;
    QPointer<Printing> m_printing;
    QPointer<FileDialogs> m_fileDialogs;
    QPointer<OverlayRoute> m_route;
    std::optional<Payslip> m_slip;
    std::exception_ptr m_error;
    int m_offset = 0;
};

} // namespace vuv::staff
