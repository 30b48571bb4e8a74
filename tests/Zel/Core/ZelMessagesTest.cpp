/*
 * Checks the message and question helpers, either against no box or against a scripted one.
 * TZelMessageBoxOverride and TScriptedMessageBoxScope replace the box for their scope. In these
 * tests the scripted box takes its answers from Answers and lists each text it shows in Shown.
 */
#include "Zel/Core/ZelMessages.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

TEST(ZelMessages, WithoutABoxNobodyAnswers) {
    // With no box nobody answers: questions return false, their output arguments stay as they
    // were, and a dialog returns mrCancel.
    const TZelMessageBoxOverride none(nullptr);
    bool yes = true;
    EXPECT_FALSE(AskYesNoCancel(QStringLiteral("Fråga?"), yes));
    EXPECT_TRUE(yes);  // untouched
    EXPECT_FALSE(AskYes(QStringLiteral("Fråga?")));
    QString text = QStringLiteral("förra");
    EXPECT_FALSE(EnterString(QStringLiteral("Ange"), text));
    EXPECT_EQ(text, QStringLiteral("förra"));
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Hej"), mtInformation, mbOK), mrCancel);
    ShowMessageDialog(QStringLiteral("bara loggas"));
}

TEST(ZelMessages, QuestionsAndTheirAnswers) {
    struct Case {
        TZelModalResult answer;
        bool result;
        bool yes;  // after AskYesNoCancel
        bool askYes;
    };
    // mrNo still returns true from AskYesNoCancel, with yes set to false; only mrCancel returns
    // false.
    const Case cases[] = {
        {mrYes, true, true, true},
        {mrNo, true, false, false},
        {mrCancel, false, true, false},  // yes stays as it was
    };
    for (const Case& c : cases) {
        TScriptedMessageBoxScope box;
        // Two answers are scripted because each case asks two questions, one with AskYesNoCancel
        // and one with AskYes.
        box->Answers = {c.answer, c.answer};
        bool yes = true;
        EXPECT_EQ(AskYesNoCancel(QStringLiteral("Spara?"), yes), c.result);
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(AskYes(QStringLiteral("Spara?")), c.askYes);
        EXPECT_EQ(box->Shown, QStringList({QStringLiteral("Spara?"), QStringLiteral("Spara?")}));
    }
}

TEST(ZelMessages, PlainMessagesGoToTheHandlerFirst) {
    TScriptedMessageBoxScope box;
    box->Answers = {mrOk};
    ShowMessageDialog(QStringLiteral("till rutan"));
    QStringList recorded;
    // Once a handler is set, plain messages reach it instead of the box; setting nullptr again
    // keeps it from affecting later tests.
    SetMessageHandler([&](const QString& text) { recorded << text; });
    ShowMessageDialog(QStringLiteral("till hanteraren"));
    SetMessageHandler(nullptr);
    EXPECT_EQ(box->Shown, QStringList{QStringLiteral("till rutan")});
    EXPECT_EQ(recorded, QStringList{QStringLiteral("till hanteraren")});
}

TEST(ZelMessages, AlternativesAreBuiltForTheExtraCondition) {
    TScriptedMessageBoxScope box;
    // The scripted answer is the chosen code as text, and it becomes 12 in code.
    box->Answers = {QStringLiteral("12")};
    QString condition;
    // The alternatives are built by this callable, which receives the extra condition passed to
    // EnterAlternative unchanged.
    const TZelAlternativesClass readers = [&](const QString& extraCondition) {
        condition = extraCondition;
        return TZelAlternatives{{11, QStringLiteral("Avläsare A")}, {12, QStringLiteral("Avläsare B")}};
    };
    int code = 11;
    EXPECT_TRUE(EnterAlternative(QStringLiteral("Välj avläsare"), code, readers, QStringLiteral("and Active=1")));
    EXPECT_EQ(code, 12);
    EXPECT_EQ(condition, QStringLiteral("and Active=1"));
    EXPECT_EQ(box->Alternatives.size(), 2);
}
