/*
 * Extends the user edit frame for a digital pen with a counter-reader combo box and two print
 * buttons. ConfigureFrame loads the reader alternatives, Transfer fills the combo box from the
 * stored pen, and Valid refuses to save without a chosen reader. Each button prints its form for a
 * copy of the pen that carries the reader currently chosen.
 */
#include "LokraAdmin/Devices/Forms/FrameZelEditSecurityUserLokraAdminPen.h"

#include "LokraAdmin/Reports/ZelReportKindPenForm.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Records/DatabaseZelCommon.h"
#include "Zel/Report/Forms/ZelTreeRecordPrinting.h"
#include "Zel/Report/ZelReportKindMapper.h"
#include "Zel/TreeRecord/ZelEditAlternativesKinds.h"
#include "Zel/TreeRecord/ZelTreeRecord.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TFrameZelEditSecurityUserLokraAdminPen::TFrameZelEditSecurityUserLokraAdminPen(QWidget* parent)
    : TFrameZelEditSecurityUser(parent),
      LabelCounterReaderOrganizationCode(new QLabel(QStringLiteral("Avläsare"))),
      ComboBoxCounterReaderOrganizationCode(new QComboBox),
      ButtonGeneratePenForm(new QPushButton(QStringLiteral("Skriv ut rapportblankett"))),
      ButtonGeneratePenFormNewCounter(new QPushButton(QStringLiteral("Skriv ut mätarbytesblankett"))) {
    LabelCounterReaderOrganizationCode->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The reader row and the button row go below the rows the base frame's grid already has. The
    // button row sits in column 1, under the combo box.
    const int row = Grid()->rowCount();
    Grid()->addWidget(LabelCounterReaderOrganizationCode, row, 0);
    Grid()->addWidget(ComboBoxCounterReaderOrganizationCode, row, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonGeneratePenForm);
    buttons->addWidget(ButtonGeneratePenFormNewCounter);
    buttons->addStretch();
    Grid()->addLayout(buttons, row + 1, 1);
    ConnectZelCommand(ButtonGeneratePenForm, &QPushButton::clicked, this,
                      [this] { printForm(TZelReportKindPenForm::Class()); });
    ConnectZelCommand(ButtonGeneratePenFormNewCounter, &QPushButton::clicked, this,
                      [this] { printForm(TZelReportKindPenFormNewCounter::Class()); });
}

void TFrameZelEditSecurityUserLokraAdminPen::printForm(const TZelReportKindClass& kind) {
    TZelTreeRecord* record = ZelTreeRecord();
    // With no record, or a record with no item yet, the click prints nothing.
    if (!record || !record->ZelItem()) return;
    const auto& stored = static_cast<const TZelUser&>(*record->ZelItem());
    // The pen as stored, for the counter reader the frame shows: in the edit
    // dialog the one chosen there, before it is saved.
    TZelUser pen;
    pen.ZelUserID = stored.ZelUserID;
    pen.LoginName = stored.LoginName;
    pen.FirstName = stored.FirstName;
    pen.LastName = stored.LastName;
    const int chosen = ComboBoxCounterReaderOrganizationCode->currentIndex();
    // The index is used only when the alternatives are loaded and it lies inside the list.
    // Otherwise (-1 for no choice, or out of range), the stored code is used. For example, index 2
    // of a 5-reader list takes the third reader's code.
    pen.OrganizationCode = mCounterReaders && chosen >= 0 && chosen < mCounterReaders->Count()
                               ? mCounterReaders->GetIntegerCodeAtIndex(chosen)
                               : stored.OrganizationCode;
    TZelReportSubject subject = ZelReportSubjectOf(*record);
    // Item points at the local pen, which lives only until printForm returns, so the subject must
    // not be kept beyond this call.
    subject.Item = &pen;
    // The print dialog with this form alone: printer, preview, spreadsheet or file.
    TZelReportKindMapper mapper;
    // The mapper holds just this one kind, so the print dialog offers no other report.
    mapper.RegisterClass(kind);
    PrintOrPreviewZelReport(mapper, subject, false);
}

void TFrameZelEditSecurityUserLokraAdminPen::ConfigureFrame() {
    TFrameZelEditSecurityUser::ConfigureFrame();
    // The list reads the back-office database itself (its own connection guard).
    mCounterReaders = &AddZelEditAlternatives(std::make_unique<TZelEditAlternativesCounterReader>());
    mCounterReaders->GetClassAlternatives();
}

void TFrameZelEditSecurityUserLokraAdminPen::InitFrame() {
    TFrameZelEditSecurityUser::InitFrame();
    HideLoginControls();
}

void TFrameZelEditSecurityUserLokraAdminPen::Transfer() {
    TFrameZelEditSecurityUser::Transfer();
    TZelTreeRecord* record = ZelTreeRecord();
    if (!record || !record->ZelItem() || !mCounterReaders) return;
    auto& user = static_cast<TZelUser&>(*record->ZelItem());
    TransferComboBox(ComboBoxCounterReaderOrganizationCode, user.OrganizationCode, *mCounterReaders, false, true);
    // The report form only in the view; the counter-change form in both.
    ButtonGeneratePenForm->setVisible(mReadOnly);
}

bool TFrameZelEditSecurityUserLokraAdminPen::Valid() {
    // An index of -1 means no reader is chosen. Saved that way, the row would have no
    // OrganizationCode, and the tree's filters would list it as a machine.
    if (ComboBoxCounterReaderOrganizationCode->currentIndex() < 0) {
        ShowMessageDialog(QStringLiteral("Välj avläsaren som pennan hör till"));
        ComboBoxCounterReaderOrganizationCode->setFocus();
        return false;
    }
    return TFrameZelEditSecurityUser::Valid();
}
