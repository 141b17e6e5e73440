/*
 * Edits the company section of the settings as one saved form, beside a logo that is uploaded or
 * removed at once by requests of its own. value() reads the controls, and the section's JSON, its
 * checks and its save are all taken from it. An upload reads and checks the picked file off the
 * interface thread; upload and removal then both go through writeLogo() and share m_logoBusy. The
 * logo on show follows companyLogoProvider, which is invalidated when it may be out of date. The
 * coroutines can outlive the form, so they hold it through a QPointer and test that after waiting.
 */
#include "features/staff/settings_screen/CompanyForm.h"
#include "features/staff/settings_screen/SettingsScreen.h"

#include "Errors.h"
#include "documents/Files.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/LogoBox.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/OffThread.h"
#include "platform/async/RunDetached.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "theme/Theme.h"
#include "ui/PendingNote.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace vuv::staff::settings {

namespace {
// The hint is set only when one is given, so a field without one keeps whatever HrField starts
// with.
HrField *lineField(const QString &label, const QString &hint = {})
{
    auto *field = new HrField(label);
    if (!hint.isEmpty())
        field->setHint(hint);
    return field;
}
} // namespace

// Goes by the name alone, after its last dot and in lower case: "logo.final.JPG" gives "JPG", then
// "jpg", then "jpeg". isReadableLogo() and logoDataUri() both ask here, so a file is checked as
// the same type it is labelled with.
QString CompanyForm::logoType(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // With no dot, lastIndexOf() gives -1 and mid(0) would return the whole name, so a file called
    // just "svg" would count as an SVG. The test makes its extension empty instead, which ends as
    // png.
    const QString extension = (dot < 0 ? QString() : fileName.mid(dot + 1)).toLower();
    if (extension == u"svg")
        return QStringLiteral("svg+xml");
    if (extension == u"jpg" || extension == u"jpeg")
        return QStringLiteral("jpeg");
    return QStringLiteral("png");
}

// A file "a.jpg" holding the three bytes "abc" becomes "data:image/jpeg;base64,YWJj". Base64 turns
// 3 bytes into 4 characters, so a file at the 2 MB limit travels as about 2.8 million characters.
QString CompanyForm::logoDataUri(const QString &fileName, const QByteArray &bytes)
{
    return QStringLiteral("data:image/") + logoType(fileName) + QStringLiteral(";base64,") +
           QString::fromLatin1(bytes.toBase64());
}

// Used for both size checks in uploadLogo(). The limit is written out in words here, so it has to
// change together with maxLogoBytes.
QString CompanyForm::tooLargeText()
{
    return QStringLiteral("This file is larger than 2 MB. Choose a smaller logo.");
}

QString CompanyForm::unreadableText()
{
    return QStringLiteral("This file isn't a picture that can be read. Choose a PNG, JPG or SVG file.");
}

// uploadLogo() calls this from a worker thread, so it must keep to its arguments and locals and
// touch no widget.
bool CompanyForm::isReadableLogo(const QString &fileName, const QByteArray &bytes)
{
    if (logoType(fileName) == u"svg+xml") {
        QXmlStreamReader xml(bytes);
        // Skips the XML declaration, comments and doctype and stops at the first element; nothing
        // after that is parsed. An empty file never reaches an element and is refused.
        while (!xml.atEnd() && !xml.isStartElement())
            xml.readNext();
        // name() is the local name without its prefix, so a root written <svg:svg> passes as well.
        return !xml.hasError() && xml.isStartElement() && xml.name() == u"svg";
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader works on the buffer by pointer, so the buffer has to be declared first and
    // outlive it.
    QImageReader reader(&buffer);
    // canRead() only recognises a format from the start of the data; read() does the decoding, and
    // a null image from it means the picture could not be read.
    return reader.canRead() && !reader.read().isNull();
}

// The controls are built and wired first, then filled by load(), and changed() comes last, once
// they all hold their values. The container may be null: nothing is watched then, so no logo shows
// and the manager list gets no employees.
CompanyForm::CompanyForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent)
    : SectionForm(container, parent), m_name(lineField(QStringLiteral("Company name"))),
      m_branch(lineField(QStringLiteral("Branch"), QStringLiteral("Head office"))),
      m_city(lineField(QStringLiteral("City"))), m_address(new HrField(QStringLiteral("Address"))),
      m_gstin(lineField(QStringLiteral("GSTIN"), QStringLiteral("07BXQPR9035L2Z4"))),
      m_phone(lineField(QStringLiteral("Phone"))), m_email(lineField(QStringLiteral("Email"))),
      m_manager(new HrSelect<QString>), m_logoBox(new LogoBox)
{
    auto *controls = new QWidget;
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(14);
    m_logoBox->setOnPressed([this] { pickLogo(); });
    logoRow->addWidget(m_logoBox, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new VuvLabel(QStringLiteral("Company logo"), vuvText(14, {.weight = 700})));
    auto *hint = new VuvLabel(QStringLiteral("PNG or SVG, at least 256 × 256. Used on slips and ID cards."),
                              vuvText(12.5, {.line = 18}));
    hint->setColorRole(&ColorRoles::onSurfaceVariant);
    hint->setWordWrap(true);
    texts->addWidget(hint);
    auto *remove = new HrTextButton(QStringLiteral("Remove logo"), {.text = [] { return theme().colors().error; },
                                                                    .style = vuvText(13, {.weight = 700}),
                                                                    .height = 30,
                                                                    .sidePadding = 0});
    remove->setOnPressed([this] { removeLogo(); });
    m_remove = remove;
    m_remove->hide();
    texts->addWidget(m_remove, 0, Qt::AlignLeft);
    texts->addStretch(1);
    logoRow->addLayout(texts, 1);
    column->addLayout(logoRow);
    column->addSpacing(18);

    m_manager->setLabel(QStringLiteral("Reporting manager"));
    m_manager->setPlaceholder(QStringLiteral("Not set"));
    // The id goes into m_managerId before changed() is called, because value() takes the manager
    // from that member and not from the select.
    m_manager->setOnChanged([this](const QString &id) {
        m_managerId = id;
        m_manager->setValue(id);
        changed();
    });
    m_gstin->setMono(true);
    // A GSTIN has 15 characters, as the hint does. The limit counts what is typed, before value()
    // trims it.
    m_gstin->lineEdit()->setMaxLength(15);
    // These hints steer an on-screen keyboard; they do not stop other characters typed on a
    // physical one.
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(new Grid({m_name, m_branch, m_city, m_manager, m_gstin, m_phone, m_email}));
    column->addSpacing(Grid::gap);
    m_address->setMaxLines(2);
    m_address->setHint(QStringLiteral("2nd floor, Lotus Court, Station Road, Pune 411001"));
    m_address->setHelp(QStringLiteral("Printed on salary slips and the back of ID cards."));
    column->addWidget(m_address);

    // The text fields need no copies in members, unlike the manager: value() reads them directly,
    // so reporting the change is enough.
    for (HrField *field : {m_name, m_branch, m_city, m_address, m_gstin, m_phone, m_email})
        field->setOnChanged([this](const QString &) { changed(); });

    buildCard(QStringLiteral("Company profile"), QStringLiteral("Shown on slips, ID cards and reports."), controls);
    load(settings, true);
    setLogo(std::nullopt);
    if (container) {
        // Two kinds of empty meet here: no value yet, as while loading or after a failure, and a
        // value that says the company has no logo. Both show the box without one.
        container->watch(this, companyLogoProvider, [this](const AsyncValue<std::optional<QString>> &logo) {
            if (const auto *held = logo.valueOrNull())
                setLogo(*held);
            else
                setLogo(std::nullopt);
        });
        container->watch(this, directoryProvider, [this](const AsyncValue<QList<Employee>> &employees) {
            setEmployees(employees.hasValue() ? employees.value() : QList<Employee>{});
        });
    }
    changed();
}

// Spaces around each text are dropped and the GSTIN is put in capitals, so " 07bxqpr9035l2z4 " is
// sent as "07BXQPR9035L2Z4". valueObject(), problems() and sender() all call this, so what is
// checked is what is sent.
CompanySettings CompanyForm::value() const
{
    CompanySettings v;
    v.name = m_name->text().trimmed();
    v.branch = m_branch->text().trimmed();
    v.city = m_city->text().trimmed();
    v.address = m_address->text().trimmed();
    v.gstin = m_gstin->text().trimmed().toUpper();
    v.phone = m_phone->text().trimmed();
    v.email = m_email->text().trimmed();
    v.reportingManagerEmployeeId = m_managerId;
    return v;
}

// m_s is replaced on each call, since loadedObject() reports it as the loaded state. The controls
// follow only with resetControls; without it, what the user has typed stays and is set against the
// new m_s.
void CompanyForm::load(const AppSettings &settings, bool resetControls)
{
    m_s = settings.company;
    if (!resetControls)
        return;
    m_name->setText(m_s.name);
    m_branch->setText(m_s.branch);
    m_city->setText(m_s.city);
    m_address->setText(m_s.address);
    m_gstin->setText(m_s.gstin);
    m_phone->setText(m_s.phone);
    m_email->setText(m_s.email);
    m_managerId = m_s.reportingManagerEmployeeId;
    m_manager->setValue(m_managerId);
}

// The values are captured when the sender is made, not when it runs, so typing while a save is
// under way does not alter that request.
SectionForm::Send CompanyForm::sender() const
{
    return [value = value()](std::shared_ptr<const ApiClient> api) { return api->saveCompanySettings(value); };
}

void CompanyForm::setLogo(const std::optional<QString> &dataUri)
{
    m_logoBox->setLogo(dataUri);
    // Asks the box what it shows instead of testing dataUri, so the button is there exactly when
    // the box's look is something other than none.
    m_remove->setVisible(m_logoBox->look() != LogoLook::none);
}

// Offers only active employees with no leaving date; a date still to come rules them out too.
// m_managerId is left alone, so a loaded manager who is no longer offered is still sent by value()
// until another is chosen.
void CompanyForm::setEmployees(const QList<Employee> &employees)
{
    QList<std::pair<QString, QString>> items;
    for (const Employee &e : employees)
        if (e.active && !e.leavingDate)
            items.append({e.id, e.name});
    m_manager->setItems(items);
}

// A press while a logo is being sent or removed is dropped before a file dialog can open.
void CompanyForm::pickLogo()
{
    if (m_logoBusy)
        return;
    runDetached(this, uploadLogo());
}

void CompanyForm::removeLogo()
{
    runDetached(this, dropLogo());
}

// Runs in stages: pick, measure, read and check, send, then tell the result. The form can be
// deleted during each co_await, so `self` is tested before a member or a toast on `this` is used
// again.
QCoro::Task<void> CompanyForm::uploadLogo()
{
    QPointer<CompanyForm> self(this);
    QPointer<ProviderContainer> c(container());
    // Stays null without a container, and the user is then told that files can't be chosen here.
    FileDialogs *dialogs = c ? c->read(fileDialogsProvider) : nullptr;
    if (!dialogs) {
        toast(this, QStringLiteral("Choosing files is not available here."), true);
        co_return;
    }
    QList<FileTypeGroup> groups;
    groups.append(
        FileTypeGroup{QStringLiteral("Images"),
                      {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("svg")}});
    // attempt() hands a failure back as picked.error, so it can be shown as a toast instead of
    // ending the coroutine.
    auto picking = attempt([dialogs, groups] { return dialogs->openFile(QStringLiteral("Open"), groups); });
    const Attempt<std::optional<QString>> picked = co_await std::move(picking);
    if (picked.error) {
        if (self)
            toast(this, staffErrorText(picked.error), true);
        co_return;
    }
    // *picked.value is the optional and **picked.value the path in it. An empty optional means no
    // file was chosen, which needs no message.
    if (!*picked.value || !self || !c)
        co_return;
    const QString path = **picked.value;
    // Refused before a byte is read: a large file would only be sent whole
    // for the server to refuse it.
    if (QFileInfo(path).size() > maxLogoBytes) {
        toast(this, tooLargeText(), true);
        co_return;
    }
    std::shared_ptr<const ApiClient> api = c->read(apiProvider);
    if (!api)
        co_return;
    // From here pickLogo() and dropLogo() turn further presses away, and the box shows progress
    // during the read as well as the send.
    m_logoBusy = true;
    m_logoBox->setUploading(true);
    // Read and decoded off the interface thread; nothing is sent unless the
    // file is a picture of its type.
    struct Read
    {
        // Set only when the file passed the checks; otherwise `refusal` holds the text for the
        // user.
        std::optional<PickedFile> file;
        QString refusal;
    };
    // Captures the path by value and not `this`, because the inner part runs on another thread and
    // the form may be gone before it ends.
    auto reading = attempt([path]() -> QCoro::Task<Read> {
        auto decoding = offThread([path] {
            QFile f(path);
            // A file that can't be opened is thrown and comes back as read.error, while a file
            // that was read but not accepted comes back as a refusal.
            if (!f.open(QIODevice::ReadOnly))
                throw StateError(QStringLiteral("Could not open %1: %2").arg(path, f.errorString()));
            // Read with a bound: the file may have grown since it was measured.
            PickedFile file{QFileInfo(path).fileName(), {}, f.read(maxLogoBytes + 1)};
            // The one extra byte asked for tells a full file from a cut one. A file of exactly
            // 2,097,152 bytes passes; a larger one yields 2,097,153 and is refused, where a read
            // of just the limit would look as if it fitted.
            if (file.bytes.size() > maxLogoBytes)
                return Read{std::nullopt, tooLargeText()};
            if (!isReadableLogo(file.name, file.bytes))
                return Read{std::nullopt, unreadableText()};
            return Read{std::move(file), {}};
        });
        co_return co_await std::move(decoding);
    });
    const Attempt<Read> read = co_await std::move(reading);
    if (!self)
        co_return;
    // The error has to be tested first: read.value may be used only when there is none.
    if (read.error || !read.value->file) {
        m_logoBusy = false;
        m_logoBox->setUploading(false);
        toast(this, read.error ? staffErrorText(read.error) : read.value->refusal, true);
        co_return;
    }
    const PickedFile &file = *read.value->file;
    auto writing = writeLogo(logoDataUri(file.name, file.bytes));
    const WriteOutcome<QJsonObject> uploaded = co_await std::move(writing);
    if (!self || uploaded.end == WriteEnd::gone || uploaded.end == WriteEnd::busy)
        co_return;
    if (uploaded.done())
        toast(this, QStringLiteral("Logo updated"));
    else
        toast(this, uploaded.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(uploaded.error),
              true);
    m_logoBusy = false;
    m_logoBox->setUploading(false);
}

// Unlike pickLogo(), removeLogo() has no test of its own, so the busy flag is tested here, and it
// is set before the first wait so a second press finds it.
QCoro::Task<void> CompanyForm::dropLogo()
{
    QPointer<CompanyForm> self(this);
    if (m_logoBusy)
        co_return;
    // The box shows the removal under way, and its check, as it does an upload.
    m_logoBusy = true;
    m_logoBox->setUploading(true);
    auto writing = writeLogo(std::nullopt);
    const WriteOutcome<QJsonObject> removed = co_await std::move(writing);
    // With the form gone its members can't be touched; the message is then left to the `untold`
    // handler set up in writeLogo().
    if (!self || removed.end == WriteEnd::gone)
        co_return;
    m_logoBusy = false;
    m_logoBox->setUploading(false);
    // Nothing is said about a write that ended as busy, but the flag and the box are put back
    // first, so the box does not go on showing progress.
    if (removed.end == WriteEnd::busy)
        co_return;
    if (removed.done())
        toast(this, QStringLiteral("Logo removed"));
    else
        toast(this, removed.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(removed.error),
              true);
}

// Uploads when dataUri is set and removes the logo when it is empty. It only describes the write
// (how to send it, how to see whether it took effect, what to say meanwhile) and leaves the
// running to writeChecked(). The callbacks capture copies and weak pointers, since they may run
// after the form is gone.
QCoro::Task<WriteOutcome<QJsonObject>> CompanyForm::writeLogo(std::optional<QString> dataUri)
{
    QPointer<ProviderContainer> c(container());
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    CheckedWrite<QJsonObject> write;
    // Upload and removal replace one another: one at a time.
    write.key = QStringLiteral("logo");
    write.send = [api, dataUri]() -> QCoro::Task<QJsonObject> {
        auto sending = dataUri ? requireClient(api)->setCompanyLogo(*dataUri) : requireClient(api)->removeCompanyLogo();
        co_return co_await std::move(sending);
    };
    // The logo as the page reads it is the one sent, or none; held before,
    // the write changes nothing.
    write.effectShows = [c, dataUri]() -> QCoro::Task<bool> {
        if (!c)
            co_return false;
        // Invalidated before the future is asked for, so the comparison is made with a new read
        // and not with the logo held from before the write.
        c->invalidate(companyLogoProvider);
        auto reading = c->future(companyLogoProvider);
        const std::optional<QString> held = co_await std::move(reading);
        co_return held == dataUri;
    };
    // Withdrawn when this ends, just before the caller says the outcome.
    auto pending = std::make_shared<PendingNote>();
    write.onChecking = [self = QPointer<CompanyForm>(this), pending] {
        if (self)
            pending->hold(toastPending(self, writeCheckingText()), self);
    };
    // Another tab chosen meanwhile: the page (or, gone too, the window) says it.
    write.untold = toastWhenGone(this, SettingsScreen::holding(this), settingsLocation(),
                                 [removing = !dataUri](WriteEnd end, const std::exception_ptr &error) {
                                     return settingsOutcomeToast(QStringLiteral("Logo"), end, error,
                                                                 removing ? QStringLiteral("Logo removed")
                                                                          : QStringLiteral("Logo updated"));
                                 });
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    WriteOutcome<QJsonObject> outcome = co_await std::move(writing);
    // After an answer, or a conflict or a loss never confirmed, the logo
    // shown may not be the server's.
    if (c && (outcome.end == WriteEnd::answered || (!outcome.done() && writeLeftStateUnknown(outcome.error))))
        c->invalidate(companyLogoProvider);
    co_return outcome;
}

} // namespace vuv::staff::settings
