/*
 * Builds right-aligned button rows whose clicks run accept or reject through ConnectZelCommand, so
 * an exception raised inside accept is caught and shown and the dialog stays open. The buttons are
 * parented to the dialog, are handed back through the reference parameters, and become the
 * dialog's default button. The returned layout has no parent, so the caller must add it to the
 * dialog's layout.
 */
#include "Zel/Forms/ZelDialogButtons.h"

#include "Zel/Forms/ZelCommandRunner.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* CreateOKCancelButtons(QDialog* dialog, QPushButton*& buttonOK, QPushButton*& buttonCancel) {
    buttonOK = new QPushButton(QStringLiteral("OK"), dialog);
    buttonOK->setObjectName(QStringLiteral("ButtonOK"));
    buttonOK->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Avbryt"), dialog);
    buttonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // A dialog whose accept fails (a save the database refuses) stays open with the message.
    ConnectZelCommand(buttonOK, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    ConnectZelCommand(buttonCancel, &QPushButton::clicked, dialog, [dialog] { dialog->reject(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttonOK);
    row->addWidget(buttonCancel);
    return row;
}

QHBoxLayout* CreateCloseButton(QDialog* dialog, const QString& caption, QPushButton*& button) {
    button = new QPushButton(caption, dialog);
    button->setDefault(true);
    ConnectZelCommand(button, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    return row;
}
