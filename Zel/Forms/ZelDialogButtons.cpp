#include "Zel/Forms/ZelDialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* CreateOKCancelButtons(QDialog* dialog, QPushButton*& buttonOK, QPushButton*& buttonCancel) {
    buttonOK = new QPushButton(QStringLiteral("OK"), dialog);
    buttonOK->setObjectName(QStringLiteral("ButtonOK"));
    buttonOK->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Avbryt"), dialog);
    buttonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    QObject::connect(buttonOK, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttonCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttonOK);
    row->addWidget(buttonCancel);
    return row;
}
