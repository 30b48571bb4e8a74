// The typed edit control in a dialog: what typing enters and where Enter goes.
#include "Zel/Component/ZelEdit.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Each slot builds its own dialog, so no focus or text carries over between slots.
class ZelEditTest : public QObject {
    Q_OBJECT

private:
    // A dialog with the edit under test, a second control and a default OK button.
    struct TDialog {
        QDialog dialog;
        // Both edits are created without a parent; addWidget below gives them to the dialog, which
        // deletes them with itself.
        TZelEdit* edit = new TZelEdit;
        TZelEdit* next = new TZelEdit;
        TDialog(TZelEditValueType type) {
            auto* layout = new QVBoxLayout(&dialog);
            auto* ok = new QPushButton(QStringLiteral("OK"));
            // As the default button, it is clicked by a Return the edit passes on, and
            // mainEnterClosesOnlyFromATextEdit relies on that.
            ok->setDefault(true);
            QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
            layout->addWidget(edit);
            layout->addWidget(next);
            layout->addWidget(ok);
            edit->SetEditValueType(type);
            dialog.show();
            // The window must be active for setFocus to take, which the hasFocus checks need.
            QApplication::setActiveWindow(&dialog);
            edit->setFocus();
        }
    };

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }

    // The integer edit keeps digits and minus signs, even a trailing one in "1a2-", and drops
    // letters and commas. The float edit keeps both comma and period and drops letters.
    void typing_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer refuses letters") << int(ZelEditValueTypeInteger) << "1a2-" << "12-";
        QTest::newRow("integer refuses separators") << int(ZelEditValueTypeInteger) << "1,5" << "15";
        QTest::newRow("float takes separators") << int(ZelEditValueTypeFloat) << "1x,5." << "1,5.";
        QTest::newRow("text takes everything") << int(ZelEditValueTypeString) << "1a, b" << "1a, b";
    }
    void typing() {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        TDialog d{static_cast<TZelEditValueType>(type)};
        QTest::keyClicks(d.edit, typed);
        QCOMPARE(d.edit->text(), text);
    }

    // Select all, cut and paste must get past the filter that refuses letters: the text empties
    // and then comes back.
    void pasteStillWorksInANumberEdit() {
        TDialog d(ZelEditValueTypeInteger);
        d.edit->setText(QStringLiteral("123"));
        QTest::keyClick(d.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(d.edit->text(), QString());
        QTest::keyClick(d.edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.edit->text(), QStringLiteral("123"));
    }

    // Keypad Enter moves focus forward without accepting the dialog and records that it came from
    // the keypad; with Shift it moves focus back.
    void keypadEnterMovesOnWithoutClosing() {
        TDialog d(ZelEditValueTypeInteger);
        QTest::keyClick(d.edit, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(d.edit->LastEnterFromKeypad());
        QVERIFY(d.next->hasFocus());
        QVERIFY(d.dialog.isVisible());
        QTest::keyClick(d.next, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
        QVERIFY(d.edit->hasFocus());
    }

    // Return in a number edit leaves the dialog open, while in a text edit it reaches the default
    // button and accepts.
    void mainEnterClosesOnlyFromATextEdit() {
        TDialog number(ZelEditValueTypeFloat);
        QTest::keyClick(number.edit, Qt::Key_Return);
        QVERIFY(number.dialog.isVisible());
        TDialog text(ZelEditValueTypeString);
        QTest::keyClick(text.edit, Qt::Key_Return);
        QVERIFY(!text.dialog.isVisible());
        QCOMPARE(text.dialog.result(), int(QDialog::Accepted));
    }

    // With one decimal, -1.0 makes the edit null and 1234.5 reads back exactly. Invalid text fills
    // the message, and SetIsNull(false) on that text gives "0".
    void valuesThroughTheConversions() {
        TDialog d(ZelEditValueTypeFloat);
        d.edit->SetNumberOfDecimals(1);
        d.edit->SetAsFloat(-1.0);
        QVERIFY(d.edit->IsNull());
        d.edit->SetAsFloat(1234.5);
        QCOMPARE(d.edit->AsFloat(), 1234.5);
        d.edit->setText(QStringLiteral("1,2,3"));
        QString message;
        QVERIFY(!d.edit->IsValid(&message));
        QCOMPARE(message, QStringLiteral("'1,2,3' är inte ett giltigt tal"));
        d.edit->SetIsNull(false);
        QCOMPARE(d.edit->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(ZelEditTest)
#include "ZelEditTest.moc"
