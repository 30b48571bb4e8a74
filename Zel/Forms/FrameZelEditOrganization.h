#pragma once
// The edit frame of an organisation of the back office (company or counter
// reader): names, addresses, contacts, the customer number (never edited)
// and who created, changed and last printed it. The parent company and the
// region fields are shown only where a program uses them; this program uses
// neither, so their pick lists are never made.
#include "Zel/Forms/FrameZelEdit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TFrameZelEditDateTimeByUser;
class TOrganization;

class TFrameZelEditOrganization : public TFrameZelEdit {
    Q_OBJECT
public:
    explicit TFrameZelEditOrganization(QWidget* parent = nullptr);

    QLineEdit* EditName;
    QLineEdit* EditLastName;
    QLineEdit* EditAddress1;
    QLineEdit* EditAddress2;
    QLineEdit* EditZipCode;
    QLineEdit* EditCity;
    QLineEdit* EditCountry;
    QLineEdit* EditContact;
    QLineEdit* EditPhone;
    QLineEdit* EditFax;
    QLineEdit* EditOrganizationNumber;
    QLineEdit* EditOrganizationReferenceNumber;
    QLineEdit* EditComment;
    QLineEdit* EditTitle;
    QLineEdit* EditDepartment;
    QLineEdit* EditStreetAddress;
    QLineEdit* EditCareOf;
    QLineEdit* EditMobilePhone;
    QLineEdit* EditPager;
    QLineEdit* EditHomePhone;
    QLineEdit* EditMailAddress;
    QLineEdit* EditURLAddress;
    QCheckBox* CheckBoxUseMailReports;
    QLineEdit* EditOrganizationCode;
    QLabel* LabelParentOrganizationCode;
    QComboBox* ComboBoxParentOrganizationCode;
    QLabel* LabelRegionCode;
    QComboBox* ComboBoxRegionCode;
    QLabel* LabelSubRegionCode;
    QComboBox* ComboBoxSubRegionCode;
    TFrameZelEditDateTimeByUser* FrameCreated;
    TFrameZelEditDateTimeByUser* FrameModified;
    TFrameZelEditDateTimeByUser* FrameReported;

protected:
    void ConfigureFrame() override;
    void Load() override;
    void Transfer() override;

    bool mUseParentOrganizationCode = true;
    bool mUseRegionFields = false;
    int mDefaultRegionCode = -1;

private:
    TOrganization& organization() const;
};
