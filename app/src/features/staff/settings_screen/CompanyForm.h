#pragma once

#include "features/staff/settings_screen/SectionForm.h"
#include "widgets/LateWrite.h"

namespace vuv {
class VuvLabel;
}

namespace vuv::staff {
class HrField;
template<typename T>
class HrSelect;
} // namespace vuv::staff

namespace vuv::staff::settings {

class LogoBox;

// "Company profile": the logo, uploaded and removed on their own requests,
// and the company section of the settings.
class CompanyForm : public SectionForm
{
    Q_OBJECT
public:
    CompanyForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent = nullptr);

    // The data URI the server keeps for a picked file: its type from the
    // name's extension (svg → svg+xml, jpg and jpeg → jpeg, else png).
    static QString logoType(const QString &fileName);
    static QString logoDataUri(const QString &fileName, const QByteArray &bytes);
    // The largest logo file sent: a logo is drawn at most a few centimetres
    // wide, and the whole file travels as text in the settings.
    static constexpr qint64 maxLogoBytes = 2 * 1024 * 1024;
    static QString tooLargeText();
    static QString unreadableText();
    // Whether `bytes` decode as a picture of the file's type (an SVG as an
    // XML document with an <svg> root). Safe on any thread.
    static bool isReadableLogo(const QString &fileName, const QByteArray &bytes);

    HrField *nameField() const { return m_name; }
    HrField *branchField() const { return m_branch; }
    HrField *cityField() const { return m_city; }
    HrField *addressField() const { return m_address; }
    HrField *gstinField() const { return m_gstin; }
    HrField *phoneField() const { return m_phone; }
    HrField *emailField() const { return m_email; }
    HrSelect<QString> *managerSelect() const { return m_manager; }
    LogoBox *logoBox() const { return m_logoBox; }
    QWidget *removeLogoButton() const { return m_remove; }
    CompanySettings value() const;

    void pickLogo();
    void removeLogo();

protected:
    QJsonObject valueObject() const override { return value().toJson(); }
    QJsonObject loadedObject() const override { return m_s.toJson(); }
    void load(const AppSettings &settings, bool resetControls) override;
    QStringList problems() const override { return value().validate(); }
    Send sender() const override;
    QString section() const override { return QStringLiteral("company"); }

private:
    QCoro::Task<void> uploadLogo();
    QCoro::Task<void> dropLogo();
    QCoro::Task<WriteOutcome<QJsonObject>> writeLogo(std::optional<QString> dataUri);
    void setLogo(const std::optional<QString> &dataUri);
    void setEmployees(const QList<Employee> &employees);

    CompanySettings m_s;
    std::optional<QString> m_managerId;
    HrField *m_name;
    HrField *m_branch;
    HrField *m_city;
    HrField *m_address;
    HrField *m_gstin;
    HrField *m_phone;
    HrField *m_email;
    HrSelect<QString> *m_manager;
    LogoBox *m_logoBox;
    QWidget *m_remove;
    bool m_logoBusy = false;
};

} // namespace vuv::staff::settings
