/*
 * Provides one shared modal dialog that shows a message with up to three buttons, or asks for a
 * text, an integer, a date or an entry of a pick list. The layers without widgets reach it through
 * TZelWidgetMessageBox, which InstallMessageBox installs. Each Do method first calls Prepare to
 * set the caption, the text, the visible field and the buttons, then presets the field and calls
 * Run. Run either hands the prepared box to the static answer hook or executes the dialog. The
 * input methods read the field back only when the answer is mrOk.
 */
#include "Zel/Forms/FormZelMessageBox.h"

#include "Zel/Database/ZelDatabaseTypes.h"
#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Core/ZelProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A function-local static shared by every box; it stays empty until SetAnswerHook sets it, and
// while empty Run executes the dialog.
TFormZelMessageBox::TAnswerHook& answerHook() {
    static TFormZelMessageBox::TAnswerHook hook;
    return hook;
}

// The message functions of the layers without widgets, answered by the shared box.
class TZelWidgetMessageBox : public IZelMessageBox {
public:
    TZelModalResult DoMessageDlg(const QString& message, TZelMsgDlgType type, TZelMsgDlgButtons buttons) override {
        // Off the widget thread no window is created: the message is logged and the answer is
        // mrCancel, or false for the input variants.
        if (!onWidgetThread(message)) return mrCancel;
        return TFormZelMessageBox::Instance().DoMessageDlg(message, type, buttons);
    }
    bool DoEnterString(const QString& message, QString& text) override {
        return onWidgetThread(message) && TFormZelMessageBox::Instance().DoEnterString(message, text);
    }
    bool DoEnterInteger(const QString& message, int& value) override {
        return onWidgetThread(message) && TFormZelMessageBox::Instance().DoEnterInteger(message, value);
    }
    bool DoEnterDate(const QString& message, QDateTime& date) override {
        return onWidgetThread(message) && TFormZelMessageBox::Instance().DoEnterDate(message, date);
    }
    bool DoEnterAlternative(const QString& message, int& code, const TZelAlternatives& alternatives) override {
        return onWidgetThread(message) && TFormZelMessageBox::Instance().DoEnterAlternative(message, code, alternatives);
    }

private:
    // Windows live on the GUI thread; elsewhere the text goes to the Qt log.
    static bool onWidgetThread(const QString& message) {
        if (OnWidgetThread()) return true;
        // noquote writes the message text without surrounding quotes.
        qWarning().noquote() << message;
        return false;
    }
};
}  // namespace

// Builds every widget once; Prepare decides per call which of them show.
TFormZelMessageBox::TFormZelMessageBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelMessageBox"));
    setModal(true);
    PanelMessage = new QWidget(this);
    PanelMessage->setObjectName(QStringLiteral("PanelMessage"));
    LabelMessage = new QLabel(PanelMessage);
    LabelMessage->setObjectName(QStringLiteral("LabelMessage"));
    LabelMessage->setAlignment(Qt::AlignCenter);
    LabelMessage->setWordWrap(true);
    // Plain text, so a message containing markup characters is shown literally.
    LabelMessage->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QVBoxLayout(PanelMessage);
    panelLayout->addWidget(LabelMessage);

    // The three input fields share one place; at most one shows.
    EditStringValue = new QLineEdit(this);
    EditStringValue->setObjectName(QStringLiteral("EditStringValue"));
    DateTimePickerValue = new QDateEdit(this);
    DateTimePickerValue->setObjectName(QStringLiteral("DateTimePickerValue"));
    DateTimePickerValue->setCalendarPopup(true);
    ComboBoxAlternatives = new QComboBox(this);
    ComboBoxAlternatives->setObjectName(QStringLiteral("ComboBoxAlternatives"));

    ButtonYes = new QPushButton(QStringLiteral("Ja"), this);
    ButtonYes->setObjectName(QStringLiteral("ButtonYes"));
    // As the default button, Ja answers when Enter is pressed.
    ButtonYes->setDefault(true);
    ButtonNo = new QPushButton(QStringLiteral("Nej"), this);
    ButtonNo->setObjectName(QStringLiteral("ButtonNo"));
    ButtonCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // mYesAnswer is read at click time, so Prepare can switch the first button between mrYes and
    // mrOk without reconnecting.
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
    layout->addWidget(EditStringValue);
    layout->addWidget(DateTimePickerValue);
    layout->addWidget(ComboBoxAlternatives);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

TFormZelMessageBox& TFormZelMessageBox::Instance() {
    // The callback passed to ProcessWindow scales the box to the zoom level.
    return ProcessWindow<TFormZelMessageBox>([](TFormZelMessageBox& box) { ScaleWidgetToZoomLevel(&box); });
}

// An empty hook switches Run back to executing the dialog.
void TFormZelMessageBox::SetAnswerHook(TAnswerHook hook) { answerHook() = std::move(hook); }

void TFormZelMessageBox::Prepare(const QString& message, TInput input, TZelMsgDlgButtons buttons) {
    setWindowTitle(GetProgramName());
    LabelMessage->setText(message);
    EditStringValue->setVisible(input == TInput::Text);
    DateTimePickerValue->setVisible(input == TInput::Date);
    ComboBoxAlternatives->setVisible(input == TInput::Alternative);
    // Example: mbOK|mbCancel gives an "OK" button answering mrOk plus Avbryt; mbYes|mbNo gives Ja
    // answering mrYes plus Nej; mbYes|mbOK gives a button labelled Ja that answers mrOk.
    ButtonYes->setText(buttons.testFlag(mbYes) ? QStringLiteral("Ja") : QStringLiteral("OK"));
    ButtonYes->setVisible(buttons.testFlag(mbYes) || buttons.testFlag(mbOK));
    ButtonNo->setVisible(buttons.testFlag(mbNo));
    ButtonCancel->setVisible(buttons.testFlag(mbCancel));
    mYesAnswer = buttons.testFlag(mbOK) ? mrOk : mrYes;
}

// The message type is accepted but does not change the box.
TZelModalResult TFormZelMessageBox::DoMessageDlg(const QString& message, TZelMsgDlgType /*type*/,
                                                 TZelMsgDlgButtons buttons) {
    Prepare(message, TInput::None, buttons);
    return Run();
}

bool TFormZelMessageBox::DoEnterString(const QString& message, QString& text) {
    // The input variants always get OK and Avbryt, so only the first button yields mrOk.
    Prepare(message, TInput::Text, mbOK | mbCancel);
    EditStringValue->setText(text);
    EditStringValue->selectAll();
    // On any other answer the caller's text is left unchanged.
    if (Run() != mrOk) return false;
    text = EditStringValue->text();
    return true;
}

bool TFormZelMessageBox::DoEnterInteger(const QString& message, int& value) {
    // noValue presets an empty field; 42 presets "42".
    QString text = value == noValue ? QString() : QString::number(value);
    if (!DoEnterString(message, text)) return false;
    bool ok = false;
    // trimmed() turns " 17 " into 17, while an empty or non-numeric text gives noValue; true is
    // still returned, so the caller can tell a cancel (false) from a text that is no number.
    const int entered = text.trimmed().toInt(&ok);
    value = ok ? entered : noValue;
    return true;
}

bool TFormZelMessageBox::DoEnterDate(const QString& message, QDateTime& date) {
    Prepare(message, TInput::Date, mbOK | mbCancel);
    // Only the date part is edited; the time of the given date is dropped, and the result is
    // rebuilt with ZelDateTime from the picked date.
    DateTimePickerValue->setDate(date.date());
    if (Run() != mrOk) return false;
    date = ZelDateTime(DateTimePickerValue->date());
    return true;
}

bool TFormZelMessageBox::DoEnterAlternative(const QString& message, int& code, const TZelAlternatives& alternatives) {
    Prepare(message, TInput::Alternative, mbOK | mbCancel);
    // Keeps its own copy so that the chosen index maps back to the codes of exactly the list that
    // was shown.
    mAlternatives = alternatives;
    ComboBoxAlternatives->clear();
    // The default is the first entry, or -1 (nothing selected) for an empty list. With duplicate
    // codes the last match wins: codes {3, 5, 5} and code 5 select index 2.
    int selected = alternatives.isEmpty() ? -1 : 0;
    for (int i = 0; i < alternatives.size(); ++i) {
        ComboBoxAlternatives->addItem(alternatives[i].DisplayName);
        if (alternatives[i].Code == code) selected = i;
    }
    ComboBoxAlternatives->setCurrentIndex(selected);
    if (Run() != mrOk) return false;
    const int index = ComboBoxAlternatives->currentIndex();
    // An empty list or a cleared selection yields noValue.
    code = index >= 0 && index < mAlternatives.size() ? mAlternatives[index].Code : noValue;
    return true;
}

TZelModalResult TFormZelMessageBox::Run() {
    // The hook runs after Prepare and the field presets, so it can read and fill the fields; exec
    // is then never reached, and the hook's answer is returned as it stands.
    if (answerHook()) return answerHook()(*this);
    adjustSize();
    const int result = exec();
    // Rejected, as from Escape or closing the window, maps to mrCancel; any other result is the
    // value given to done by a button.
    return result == QDialog::Rejected ? mrCancel : static_cast<TZelModalResult>(result);
}

void TFormZelMessageBox::showEvent(QShowEvent* event) {
    // Focus and position are set after the base class has shown the window.
    QDialog::showEvent(event);
    CentreOverMainWindow();
    if (EditStringValue->isVisible()) {
        EditStringValue->setFocus();
        EditStringValue->selectAll();
    }
}

void TFormZelMessageBox::CentreOverMainWindow() {
    QWidget* owner = QApplication::activeWindow();
    // When the box itself is the active window, it stays where it is. Otherwise the move puts the
    // box's centre on the owner frame's centre.
    if (owner && owner != this) move(owner->frameGeometry().center() - rect().center());
}

// Installs a new adapter, through which the message functions reach the shared box.
void InstallMessageBox() { SetZelMessageBox(std::make_shared<TZelWidgetMessageBox>()); }
