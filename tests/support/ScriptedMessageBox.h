#pragma once
// A message box for tests without widgets: records every message and
// question, and answers from a script (or with a function of the message).
#include "Zel/Core/ZelMessages.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class TScriptedMessageBox : public IZelMessageBox {
public:
    // What one box answers: a button, or OK with a text (the input variants).
    struct TAnswer {
        TAnswer(TZelModalResult button) : Button(button) {}
        TAnswer(const QString& text) : Button(mrOk), Text(text), HasText(true) {}
        TAnswer(const char* text) : TAnswer(QString::fromUtf8(text)) {}
        TZelModalResult Button;
        QString Text;
        bool HasText = false;
    };

    QStringList Shown;                  // every message, in order
    std::deque<TAnswer> Answers;        // consumed front first; empty: Cancel
    std::function<TAnswer(const QString& message)> Answerer;  // used when set

    TZelModalResult DoMessageDlg(const QString& message, TZelMsgDlgType, TZelMsgDlgButtons buttons) override {
        const TAnswer answer = next(message);
        if (answer.HasText) return mrCancel;
        return answer.Button == mrYes && buttons.testFlag(mbOK) ? mrOk : answer.Button;
    }
    bool DoEnterString(const QString& message, QString& text) override {
        const TAnswer answer = next(message);
        if (!answer.HasText) return false;
        text = answer.Text;
        return true;
    }
    bool DoEnterInteger(const QString& message, int& value) override {
        QString text;
        if (!DoEnterString(message, text)) return false;
        bool ok = false;
        const int entered = text.toInt(&ok);
        value = ok ? entered : -1;
        return true;
    }
    bool DoEnterDate(const QString& message, QDateTime& date) override {
        QString text;
        if (!DoEnterString(message, text)) return false;
        date = QDateTime::fromString(text, Qt::ISODate);
        return true;
    }
    bool DoEnterAlternative(const QString& message, int& code, const TZelAlternatives& alternatives) override {
        Alternatives = alternatives;
        QString text;
        if (!DoEnterString(message, text)) return false;
        code = text.toInt();
        return true;
    }
    TZelAlternatives Alternatives;  // the last pick list offered

private:
    TAnswer next(const QString& message) {
        Shown << message;
        if (Answerer) return Answerer(message);
        if (Answers.empty()) return mrCancel;
        TAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

// Installs a fresh scripted box for the lifetime of the guard.
class TScriptedMessageBoxScope {
public:
    TScriptedMessageBoxScope() : mBox(std::make_shared<TScriptedMessageBox>()), mOverride(mBox) {}
    TScriptedMessageBox& operator*() const { return *mBox; }
    TScriptedMessageBox* operator->() const { return mBox.get(); }

private:
    std::shared_ptr<TScriptedMessageBox> mBox;
    TZelMessageBoxOverride mOverride;
};
