#include "Zel/Forms/FormZelMessageBox.h"

#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/ZelMessages.h"
#include "Zel/ZelProgram.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TFormZelMessageBox::TAnswerHook& answerHook() {
    static TFormZelMessageBox::TAnswerHook hook;
    return hook;
}
}  // namespace

TFormZelMessageBox::TFormZelMessageBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelMessageBox"));
    setModal(true);
    PanelMessage = new QWidget(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    LabelMessage = new QLabel(PanelMessage);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setAlignment(Qt::AlignCenter);
    LabelMessage->setWordWrap(true);
    LabelMessage->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QVBoxLayout(PanelMessage);
    panelLayout->addWidget(LabelMessage);

    ButtonYes = new QPushButton(QStringLiteral("Ja"), this);
    ButtonYes->setObjectName(QStringLiteral("ButtonYes"));
    ButtonYes->setDefault(true);
    ButtonNo = new QPushButton(QStringLiteral("Nej"), this);
    ButtonNo->setObjectName(QStringLiteral("ButtonNo"));
    ButtonCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonYes, &QPushButton::clicked, this, [this] { done(mYesAnswer); });
    connect(ButtonNo, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonYes);
    buttons->addWidget(ButtonNo);
    buttons->addWidget(ButtonCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelMessage, 1);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

TFormZelMessageBox& TFormZelMessageBox::Instance() {
    return ProcessWindow<TFormZelMessageBox>([](TFormZelMessageBox& box) { ScaleWidgetToZoomLevel(&box); });
}

void TFormZelMessageBox::SetAnswerHook(TAnswerHook hook) { answerHook() = std::move(hook); }

TZelModalResult TFormZelMessageBox::DoMessageDlg(const QString& message, TZelMsgDlgType /*type*/,
                                                 TZelMsgDlgButtons buttons) {
    setWindowTitle(GetProgramName());
    LabelMessage->setText(message);
    ButtonYes->setText(buttons.testFlag(mbYes) ? QStringLiteral("Ja") : QStringLiteral("OK"));
    ButtonYes->setVisible(buttons.testFlag(mbYes) || buttons.testFlag(mbOK));
    ButtonNo->setVisible(buttons.testFlag(mbNo));
    ButtonCancel->setVisible(buttons.testFlag(mbCancel));
    mYesAnswer = buttons.testFlag(mbOK) ? mrOk : mrYes;
    return Run();
}

TZelModalResult TFormZelMessageBox::Run() {
    if (answerHook()) return answerHook()(*this);
    adjustSize();
    CentreOverMainWindow();
    const int result = exec();
    return result == QDialog::Rejected ? mrCancel : static_cast<TZelModalResult>(result);
}

void TFormZelMessageBox::CentreOverMainWindow() {
    QWidget* owner = QApplication::activeWindow();
    if (owner && owner != this) move(owner->frameGeometry().center() - rect().center());
}

TZelModalResult ShowMessageDialog(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons) {
    return TFormZelMessageBox::Instance().DoMessageDlg(message, type, buttons);
}

void InstallMessageBox() {
    SetMessageHandler([](const QString& text) {
        // Windows live on the GUI thread; elsewhere the text goes to the Qt log.
        if (!OnWidgetThread()) {
            qWarning().noquote() << text;
            return;
        }
        ShowMessageDialog(text, mtInformation, mbOK);
    });
}
