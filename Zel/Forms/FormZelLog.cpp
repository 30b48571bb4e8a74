/*
 * Builds the log dialog: a log frame filling the window above a centred close button that closes
 * the dialog.
 */
#include "Zel/Forms/FormZelLog.h"

#include "Zel/Forms/FrameZelLog.h"
#include "Zel/Forms/ZelCommandRunner.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormZelLog::TFormZelLog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelLog"));
    setWindowTitle(QStringLiteral("Logg"));
    FrameZelLogMain = new TFrameZelLog(this);
    FrameZelLogMain->setObjectName(QStringLiteral("FrameZelLogMain"));
    ButtonClose = new QPushButton(QStringLiteral("Stäng"), this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setFixedSize(75, 25);
    // Not auto-default, so Enter pressed inside the frame does not press Close.
    ButtonClose->setAutoDefault(false);
    ConnectZelCommand(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // No margin on the sides or at the top, so the frame reaches the window's edges; 10 pixels
    // stay below the button.
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(11);
    layout->addWidget(FrameZelLogMain, 1);
    layout->addLayout(buttons);
    resize(678, 403);
}

// Escape rejects the dialog, which hides it as well: the button is the cancel button.
void TFormZelLog::ButtonCloseClick() { close(); }
