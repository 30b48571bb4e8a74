#include "LokraAdmin/Devices/Forms/FrameZelEditSecurityUserLokraAdminPen.h"

#include "Zel/Core/ZelMessages.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Records/DatabaseZelCommon.h"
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
    const int row = Grid()->rowCount();
    Grid()->addWidget(LabelCounterReaderOrganizationCode, row, 0);
    Grid()->addWidget(ComboBoxCounterReaderOrganizationCode, row, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonGeneratePenForm);
    buttons->addWidget(ButtonGeneratePenFormNewCounter);
    buttons->addStretch();
    Grid()->addLayout(buttons, row + 1, 1);
    // The pen forms are printed by the pen-form service, not by this program.
    for (QPushButton* button : {ButtonGeneratePenForm, ButtonGeneratePenFormNewCounter})
        ConnectZelCommand(button, &QPushButton::clicked, this,
                          [] { ShowMessageDialog(QStringLiteral("Denna funktion är ännu inte implementerad")); });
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
    ButtonGeneratePenForm->setVisible(mReadOnly);
}

bool TFrameZelEditSecurityUserLokraAdminPen::Valid() {
    if (ComboBoxCounterReaderOrganizationCode->currentIndex() < 0) {
        ShowMessageDialog(QStringLiteral("Välj avläsaren som pennan hör till"));
        ComboBoxCounterReaderOrganizationCode->setFocus();
        return false;
    }
    return TFrameZelEditSecurityUser::Valid();
}
