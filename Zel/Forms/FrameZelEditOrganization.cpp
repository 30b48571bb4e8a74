/*
 * Implements the organization edit frame: a grid of line edits, a check box, three combo boxes and
 * three date-by-user frames bound to a TOrganization item. Transfer maps each control to one field
 * of the item. The date frames are nested edit frames, so this Transfer only moves values through
 * their DateTime and UserID fields, and their own preparation then shows those values.
 * ConfigureFrame and Load decide which optional rows are visible before the first Transfer.
 */
#include "Zel/Forms/FrameZelEditOrganization.h"

#include "Zel/Forms/FrameZelEditDateTimeByUser.h"
#include "Zel/Records/DatabaseZelOrganization.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
QLineEdit* lineEdit(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}
}  // namespace

TFrameZelEditOrganization::TFrameZelEditOrganization(QWidget* parent)
    : TFrameZelEdit(parent),
      EditName(lineEdit("EditName")),
      EditLastName(lineEdit("EditLastName")),
      EditAddress1(lineEdit("EditAddress1")),
      EditAddress2(lineEdit("EditAddress2")),
      EditZipCode(lineEdit("EditZipCode")),
      EditCity(lineEdit("EditCity")),
      EditCountry(lineEdit("EditCountry")),
      EditContact(lineEdit("EditContact")),
      EditPhone(lineEdit("EditPhone")),
      EditFax(lineEdit("EditFax")),
      EditOrganizationNumber(lineEdit("EditOrganizationNumber")),
      EditOrganizationReferenceNumber(lineEdit("EditOrganizationReferenceNumber")),
      EditComment(lineEdit("EditComment")),
      EditTitle(lineEdit("EditTitle")),
      EditDepartment(lineEdit("EditDepartment")),
      EditStreetAddress(lineEdit("EditStreetAddress")),
      EditCareOf(lineEdit("EditCareOf")),
      EditMobilePhone(lineEdit("EditMobilePhone")),
      EditPager(lineEdit("EditPager")),
      EditHomePhone(lineEdit("EditHomePhone")),
      EditMailAddress(lineEdit("EditMailAddress")),
      EditURLAddress(lineEdit("EditURLAddress")),
      CheckBoxUseMailReports(new QCheckBox(QStringLiteral("Rapporter via Epost"))),
      EditOrganizationCode(lineEdit("EditOrganizationCode")),
      LabelParentOrganizationCode(new QLabel(QStringLiteral("Företag"))),
      ComboBoxParentOrganizationCode(new QComboBox),
      LabelRegionCode(new QLabel(QStringLiteral("Region"))),
      ComboBoxRegionCode(new QComboBox),
      LabelSubRegionCode(new QLabel(QStringLiteral("Underregion"))),
      ComboBoxSubRegionCode(new QComboBox),
      FrameCreated(new TFrameZelEditDateTimeByUser),
      FrameModified(new TFrameZelEditDateTimeByUser),
      FrameReported(new TFrameZelEditDateTimeByUser) {
    // Each side of the grid takes three columns: a caption, then either one value over two columns
    // or two values side by side. Example: add(row, 1, ...) with one widget puts the caption at
    // column 3 and the widget at column 4, spanning 4–5. Only the right-hand call advances row, so
    // a left and a right pair share a row.
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Left column pairs, then right column pairs, row by row.
    const auto add = [grid](int at, int column, const QString& caption, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(new QLabel(caption), at, column * 3);
        if (b) {
            grid->addWidget(a, at, column * 3 + 1);
            grid->addWidget(b, at, column * 3 + 2);
        } else {
            grid->addWidget(a, at, column * 3 + 1, 1, 2);
        }
    };
    add(row, 0, QStringLiteral("Namn"), EditName, EditLastName);
    add(row++, 1, QStringLiteral("Kundnummer"), EditOrganizationCode);
    add(row, 0, QStringLiteral("Adress"), EditAddress1);
    add(row++, 1, QStringLiteral("Besöksadress"), EditStreetAddress);
    add(row, 0, QString(), EditAddress2);
    add(row++, 1, QStringLiteral("c/o"), EditCareOf);
    add(row, 0, QStringLiteral("Postnummer"), EditZipCode);
    add(row++, 1, QStringLiteral("Ort"), EditCity);
    add(row, 0, QStringLiteral("Land"), EditCountry);
    add(row++, 1, QStringLiteral("Kontakt"), EditContact);
    add(row, 0, QStringLiteral("Telefon"), EditPhone);
    add(row++, 1, QStringLiteral("Fax"), EditFax);
    add(row, 0, QStringLiteral("Mobil"), EditMobilePhone);
    add(row++, 1, QStringLiteral("Sökare"), EditPager);
    add(row, 0, QStringLiteral("Hemtelefon"), EditHomePhone);
    add(row++, 1, QStringLiteral("Epost"), EditMailAddress);
    add(row, 0, QStringLiteral("URL"), EditURLAddress);
    // The check box takes the right-hand value columns of the URL row, which has no right-hand
    // caption, and only then does row advance.
    grid->addWidget(CheckBoxUseMailReports, row++, 4, 1, 2);
    add(row, 0, QStringLiteral("Personnummer"), EditOrganizationNumber);
    add(row++, 1, QStringLiteral("Ref.nr."), EditOrganizationReferenceNumber);
    add(row, 0, QStringLiteral("Titel"), EditTitle);
    add(row++, 1, QStringLiteral("Avdelning"), EditDepartment);
    // Kommentar has no right-hand partner, so row advances here.
    add(row++, 0, QStringLiteral("Kommentar"), EditComment);
    grid->addWidget(LabelParentOrganizationCode, row, 0);
    grid->addWidget(ComboBoxParentOrganizationCode, row++, 1, 1, 2);
    grid->addWidget(LabelRegionCode, row, 0);
    grid->addWidget(ComboBoxRegionCode, row, 1, 1, 2);
    grid->addWidget(LabelSubRegionCode, row, 3);
    grid->addWidget(ComboBoxSubRegionCode, row++, 4, 1, 2);
    FrameCreated->SetIsCreateDate();
    FrameModified->SetIsModifyDate();
    FrameReported->SetIsReportDate();
    // The three date frames span all six columns. As children of this frame through the layout,
    // they are found and prepared as nested edit frames.
    grid->addWidget(FrameCreated, row++, 0, 1, 6);
    grid->addWidget(FrameModified, row++, 0, 1, 6);
    grid->addWidget(FrameReported, row++, 0, 1, 6);
    // The stretch row below the last frame keeps the fields at the top; columns 1 and 4, the first
    // value column of each side, take the extra width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
}

TOrganization& TFrameZelEditOrganization::organization() const {
    // Requires a record to be set and its item to be a TOrganization; the cast is not checked.
    return static_cast<TOrganization&>(*ZelTreeRecord()->ZelItem());
}

void TFrameZelEditOrganization::ConfigureFrame() {
    TFrameZelEdit::ConfigureFrame();
    // The parent-code option is reset each time the frame is prepared, before Load reads it; the
    // region option is not reset here.
    mUseParentOrganizationCode = false;
}

void TFrameZelEditOrganization::Load() {
    TFrameZelEdit::Load();
    // Visibility is set in Load, which prepare runs after ConfigureFrame and before the controls
    // are filled, so the rows match the options of this use.
    LabelParentOrganizationCode->setVisible(mUseParentOrganizationCode);
    ComboBoxParentOrganizationCode->setVisible(mUseParentOrganizationCode);
    for (QWidget* control : {static_cast<QWidget*>(LabelRegionCode), static_cast<QWidget*>(ComboBoxRegionCode),
                             static_cast<QWidget*>(LabelSubRegionCode), static_cast<QWidget*>(ComboBoxSubRegionCode)})
        control->setVisible(mUseRegionFields);
}

void TFrameZelEditOrganization::Transfer() {
    // Only the customer number is an integer edit, and it is forced read-only, so Valid's check
    // run tests nothing in this frame; the plain edits and the check box follow the view or edit
    // mode.
    TOrganization& o = organization();
    TransferEdit(EditName, o.Name);
    TransferEdit(EditLastName, o.LastName);
    TransferEdit(EditAddress1, o.Address1);
    TransferEdit(EditAddress2, o.Address2);
    TransferEdit(EditZipCode, o.ZipCode);
    TransferEdit(EditCity, o.City);
    TransferEdit(EditCountry, o.Country);
    TransferEdit(EditContact, o.Contact);
    TransferEdit(EditPhone, o.Phone);
    TransferEdit(EditFax, o.Fax);
    TransferEdit(EditOrganizationNumber, o.OrganizationNumber);
    TransferEdit(EditOrganizationReferenceNumber, o.OrganizationReferenceNumber);
    TransferEdit(EditComment, o.Comment);
    TransferEdit(EditTitle, o.Title);
    TransferEdit(EditDepartment, o.Department);
    TransferEdit(EditStreetAddress, o.StreetAddress);
    TransferEdit(EditCareOf, o.CareOf);
    TransferEdit(EditMobilePhone, o.MobilePhone);
    TransferEdit(EditPager, o.Pager);
    TransferEdit(EditHomePhone, o.HomePhone);
    TransferEdit(EditMailAddress, o.MailAddress);
    TransferEdit(EditURLAddress, o.URLAddress);
    TransferCheckBox(CheckBoxUseMailReports, o.UseMailReports);
    TransferEditInteger(EditOrganizationCode, o.OrganizationCode, true);
    // These lines move values between the item and the date frames' public fields, not controls.
    // When filling, they run before the date frames are prepared, and those frames then show the
    // values. On AfterEdit, the date frames' read-only pickers leave these fields unchanged.
    TransferDouble(FrameCreated->DateTime, o.CreateDate);
    TransferInteger(FrameCreated->UserID, o.CreateUserID);
    TransferDouble(FrameModified->DateTime, o.ModifyDate);
    TransferInteger(FrameModified->UserID, o.ModifyUserID);
    TransferDouble(FrameReported->DateTime, o.ReportDate);
    TransferInteger(FrameReported->UserID, o.ReportUserID);
}
