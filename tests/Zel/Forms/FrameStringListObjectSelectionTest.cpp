// The check-list selection frame: entries as their selection says, "Alla"
// and "Ingen" leaving grayed entries alone, and the selections read back.
#include "Zel/Forms/FrameStringListObjectSelection.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Codes 1-4; 2 comes checked, 3 grayed, 4 disabled.
class TCodes : public TStringListObjectSelection {
public:
    // EnableGrayed allows a third, partial check state. The four entries carry codes 1 to 4 as
    // their objects, with texts "Kod 1" to "Kod 4".
    TCodes() {
        EnableGrayed = true;
        for (int code = 1; code <= 4; ++code) Add(QStringLiteral("Kod %1").arg(code), code);
    }
    // Indexes count from 0: index 1 (code 2) is checked, index 2 (code 3) grayed and index 3 (code
    // 4) disabled.
    void GetCheckedAndGrayedAndEnabled(int index, bool& checked, bool& grayed, bool& enabled) const override {
        checked = index == 1;
        grayed = index == 2;
        enabled = index != 3;
    }
    // The result code is the object times ten, so code 2 gives "20"; the selections read back
    // carry these strings as entry texts.
    QString GetResultCode(int index) const override { return QString::number(Entry(index).Object.toInt() * 10); }
};

// Collects the entry texts in order, which for the selections read back are the result codes.
QStringList texts(const TStringListObjectSelection& selection) {
    QStringList result;
    for (int i = 0; i < selection.Count(); ++i) result << selection.Entry(i).Text;
    return result;
}
}  // namespace

class FrameStringListObjectSelectionTest : public QObject {
    Q_OBJECT
private slots:
    void entriesAllNoneAndTheSelectionsReadBack() {
        TFrameStringListObjectSelection frame;
        frame.SetStringListObjectSelection(std::make_unique<TCodes>());
        QCOMPARE(frame.CheckListBoxMain->count(), 4);
        QCOMPARE(frame.CheckListBoxMain->item(2)->checkState(), Qt::PartiallyChecked);
        QVERIFY(!(frame.CheckListBoxMain->item(3)->flags() & Qt::ItemIsEnabled));
        // The full selection holds the checked and the grayed entry ("20", "30"), the selected
        // list only the checked one, and the unselected list the rest, including the disabled code
        // 4.
        QCOMPARE(texts(*frame.StringListObjectSelection()), (QStringList{"20", "30"}));
        QCOMPARE(texts(*frame.GetSelectedStringListObjectSelection()), QStringList{"20"});
        QCOMPARE(texts(*frame.GetUnSelectedStringListObjectSelection()), (QStringList{"10", "40"}));

        QTest::mouseClick(frame.ButtonAll, Qt::LeftButton);
        // Alla checks codes 1 and 4, including the disabled entry, but leaves the grayed code 3
        // partial, so AllChecked stays false.
        QCOMPARE(texts(*frame.GetSelectedStringListObjectSelection()), (QStringList{"10", "20", "40"}));
        QVERIFY(!frame.AllChecked());  // the grayed entry stays grayed
        QTest::mouseClick(frame.ButtonNone, Qt::LeftButton);
        QCOMPARE(texts(*frame.GetSelectedStringListObjectSelection()), QStringList());
        // After Ingen the full selection holds only the grayed entry, whose object is still code
        // 3.
        QCOMPARE(frame.StringListObjectSelection()->Entry(0).Object.toInt(), 3);
    }
};

QTEST_MAIN(FrameStringListObjectSelectionTest)
#include "FrameStringListObjectSelectionTest.moc"
