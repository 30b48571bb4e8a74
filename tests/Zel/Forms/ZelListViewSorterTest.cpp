// The list sorter: clicks on the headers, the default column and direction,
// numbers with per cents in right-aligned columns.
#include "Zel/Forms/ZelListViewSorter.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

class ZelListViewSorterTest : public QObject {
    Q_OBJECT

    // Names in column 0, per cents (right-aligned) in column 1.
    static void fill(QTreeView& view, QStandardItemModel& model) {
        const std::pair<const char*, const char*> rows[] = {
            {"beta", "12%"}, {"Alfa", "9%"}, {"alfa", ""}, {"Gamma", "100%"}};
        for (const auto& [name, percent] : rows) {
            auto* value = new QStandardItem(QString::fromUtf8(percent));
            value->setTextAlignment(Qt::AlignRight);
            model.appendRow({new QStandardItem(QString::fromUtf8(name)), value});
        }
        view.setModel(&model);
    }
    static QStringList column(const QTreeView& view, int c) {
        QStringList texts;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            texts << view.model()->index(row, c).data().toString();
        return texts;
    }

private slots:
    void clicksSortFlipAndKeepTheDirection() {
        QTreeView view;
        QStandardItemModel model;
        fill(view, model);
        TZelListViewSorter sorter(&view, -1, false);
        QCOMPARE(column(view, 0), (QStringList{"beta", "Alfa", "alfa", "Gamma"}));  // no column yet
        emit view.header()->sectionClicked(0);
        QCOMPARE(column(view, 0), (QStringList{"Alfa", "Gamma", "alfa", "beta"}));  // ordinal: capitals first
        emit view.header()->sectionClicked(0);
        QCOMPARE(column(view, 0), (QStringList{"beta", "alfa", "Gamma", "Alfa"}));
        // Another column keeps the descending order; nine per cent is less than twelve, empty is -1.
        emit view.header()->sectionClicked(1);
        QCOMPARE(column(view, 1), (QStringList{"100%", "12%", "9%", ""}));
        model.appendRow({new QStandardItem("Delta"), new QStandardItem("50%")});
        sorter.ReSort();
        QCOMPARE(column(view, 1), (QStringList{"100%", "50%", "12%", "9%", ""}));
    }

    void aReversedDefaultStartsDescending() {
        QTreeView view;
        QStandardItemModel model;
        fill(view, model);
        TZelListViewSorter sorter(&view, 1, true);
        QVERIFY(sorter.ReverseSortOrder());
        QCOMPARE(column(view, 1), (QStringList{"100%", "12%", "9%", ""}));
    }
};

QTEST_MAIN(ZelListViewSorterTest)
#include "ZelListViewSorterTest.moc"
