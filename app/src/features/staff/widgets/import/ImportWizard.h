#pragma once

#include "data/api/AttendanceRecords.h"
#include "features/staff/widgets/import/PunchImportText.h"
#include "features/staff/widgets/import/PunchReasons.h"
#include "punches/ColumnRole.h"
#include "punches/PunchRows.h"
#include "widgets/Screen.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QVBoxLayout;

namespace vuv {
class InlineError;
class Pressable;
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff {

class ImportStepper;
class HrCard;
struct HrCol;

// The four steps that bring a biometric device's punch export into
// attendance: Upload, Map columns, Preview (the server's dry run) and Result
// (the real import). Nothing is imported that was not first shown in a dry
// run, and the import sends exactly the records of that dry run. It finds its
// provider container once parented; every new wizard starts at step 1.
class ImportWizard : public Screen
{
    Q_OBJECT
public:
    enum Step { upload = 1, mapColumns = 2, preview = 3, result = 4 };

    explicit ImportWizard(QWidget *parent = nullptr);

    int step() const { return m_step; }
    QString fileName() const { return m_fileName; }
    QStringList header() const { return m_sheet.header; }
    qsizetype dataRowCount() const { return m_sheet.rowCount(); }
    // Every data row as lists (a copy: for small files).
    QList<QStringList> dataRows() const { return m_sheet.rows(); }
    QList<ColumnRole> roles() const { return m_roles; }
    bool isSettled(int column) const { return m_settled.value(column); }
    QString errorText() const { return m_error; }
    // The import's answer was lost: the wizard reads the days it fills until
    // they show it done.
    bool isChecking() const { return m_checking; }
    QString footnote() const;
    const std::optional<PunchImportResult> &dryRunResult() const { return m_dryRun; }
    const std::optional<PunchImportResult> &importResult() const { return m_imported; }
    // How many rows the dry run's answer held; the results keep only the
    // rows shown, and the file of skipped rows is kept as its bytes.
    qsizetype dryRunRowCount() const { return m_dryRunRows; }
    // The preview's words for the rows not taken: the count's caption, and
    // a row's reason ("" when it needs none).
    QString skipsCaption() const;
    QString rowReason(const PunchRowResult &row) const;
    // The records of the last dry run, as sent, and their number.
    QByteArray bodySent() const { return m_sent.body; }
    qsizetype recordsSent() const { return m_sent.records; }
    bool isHovering() const { return m_hovering; }
    // A chosen file is being read (off the interface thread), and how far.
    bool isReading() const { return m_reading; }
    int readProgress() const { return m_readProgress; }
    // The lines of the loaded file that are not sent (the header aside).
    int skippedLines() const { return m_skippedLines; }
    // Whether a column's role was set by hand.
    bool isSetByHand(int column) const { return m_byHand.value(column); }

    // The actions behind the wizard's controls, for the controls and tests.
    void pick();
    void chooseRole(int column, ColumnRole role);
    // The person's answer to how the file's dates read (dateDmy or dateMdy).
    void chooseDateOrder(ColumnRole order);
    void back();
    void next();
    void restart();
    void downloadSkipped();

    // The controls (null where the step has none).
    Pressable *uploadZone() const { return m_zone; }
    QList<Pressable *> roleSelects() const { return m_selects; }
    VuvButton *backButton() const { return m_back; }
    VuvButton *nextButton() const { return m_next; }
    VuvButton *downloadButton() const { return m_download; }
    VuvButton *anotherButton() const { return m_another; }
    VuvButton *attendanceButton() const { return m_attendance; }
    ImportStepper *stepper() const { return m_stepper; }
    // The number of preview rows laid out.
    int previewRowCount() const { return m_previewRows; }

    // Added to the failure of an import that may have been done (no answer in
    // time, or a conflict) once the preview has been read again, or could not be.
    static QString readAgainText();
    // An import whose answer was lost while no row of it can show it done
    // (every row held the file's times already): said at once.
    static QString cannotConfirmText();
    static QString readAgainFailedText();

    // The result's sentence ("In and out times … skipped because …").
    QString resultSentence() const;
    // The mapping step's words: how the columns were set ("We guessed 3 of 4
    // columns"), how the dates are read and why ("" when no date could be
    // read two ways), and the lines not sent, each with its number.
    QString guessedText() const;
    QString dateOrderText() const;
    // The question asked when the file's dates do not say their order ("" when
    // they do), and the two answers, one of the file's own dates read each way.
    QString dateQuestionText() const;
    // A second export of other columns appended: said, and nothing is sent.
    QString twoExportsText() const;
    QString dateAnswerText(ColumnRole order) const;
    QString leftOutHeading() const;
    QStringList leftOutLines() const;

protected:
    void showError(const QString &text) override;
    void busyChanged(bool busy) override;

private:
    friend class UploadZone;
    void load(const QString &name, PunchSheet sheet, bool windows1252);
    void setReading(const QString &name, int percent);
    void stopReading();
    void setError(const QString &text);
    void setChecking(bool checking);
    void setHovering(bool hovering);
    void rebuild();
    // Votes the dates on the column mapped to hold them; a date column whose
    // order was set by hand answers the question.
    void syncDates();
    QWidget *uploadStep();
    QWidget *mappingStep();
    // Adds the mapping rows of columns `from` on to `rows`, a batch now and
    // the next on a later turn.
    void addMappingRows(QVBoxLayout *rows, int from);
    QWidget *previewStep();
    // Adds the preview's table rows from `from` on to `rows`, a batch now and
    // the next on a later turn.
    void addPreviewRows(QVBoxLayout *rows, const QList<HrCol> &cols, int from);
    QWidget *resultStep();
    void updateButtons();
    QCoro::Task<void> picking();
    QCoro::Task<void> dryRun();
    QCoro::Task<void> apply();
    QCoro::Task<void> rereadPreview(QString failure);
    QCoro::Task<void> savingSkipped();

    int m_step = upload;
    int m_builtStep = 0; // the step m_body shows
    QString m_fileName;
    PunchSheet m_sheet;
    QList<ColumnRole> m_roles;
    QList<bool> m_settled;
    QList<bool> m_byHand;
    bool m_windows1252 = false;
    std::optional<PunchImportResult> m_dryRun;
    std::optional<PunchImportResult> m_imported;
    // The files of skipped rows of the dry run and of the import.
    SkippedRowsFile m_dryRunSkipped;
    SkippedRowsFile m_importSkipped;
    // The request body of the last dry run: the import sends the same
    // records, written once.
    struct Sent
    {
        QByteArray body;
        qsizetype records = 0;
        std::optional<QDate> firstDay;
        std::optional<QDate> lastDay;
    };
    Sent m_sent;
    qsizetype m_dryRunRows = 0;
    PunchSkips m_dryRunSkips;
    // The directory's records of the employees the dry run refused rows for.
    PunchPeople m_dryRunPeople;
    bool m_hovering = false;
    bool m_checking = false;
    // The last import could not be confirmed and nothing can show it: the
    // next press reads the preview again before anything is sent.
    bool m_readBeforeRetry = false;
    QString m_error;
    bool m_reading = false;
    int m_readProgress = 0;
    QString m_readingName;
    int m_skippedLines = 0;

    HrCard *m_card;
    ImportStepper *m_stepper;
    QVBoxLayout *m_bodySlot;
    QWidget *m_body = nullptr;
    InlineError *m_errorLine;
    QWidget *m_buttonRow;
    VuvButton *m_back;
    VuvButton *m_next;
    VuvLabel *m_footnote;
    Pressable *m_zone = nullptr;
    QWidget *m_readingLine = nullptr;
    VuvLabel *m_readingText = nullptr;
    QList<Pressable *> m_selects;
    VuvButton *m_download = nullptr;
    VuvButton *m_another = nullptr;
    VuvButton *m_attendance = nullptr;
    int m_previewRows = 0;
    // Counts the rebuilds: work queued for one step's page stops once another is built.
    int m_builds = 0;
};

// The step indicator: four segments with a circle, a label and a connector;
// only the current step's label while the window is narrower than 700.
class ImportStepper : public QWidget
{
    Q_OBJECT
public:
    static constexpr int compactBelow = 700;
    explicit ImportStepper(QWidget *parent = nullptr);
    void setStep(int step);
    int step() const { return m_step; }
    bool isCompact() const;
    QSize sizeHint() const override { return {400, 28}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int m_step = 1;
    QPointer<QWidget> m_watched;
};

} // namespace vuv::staff
