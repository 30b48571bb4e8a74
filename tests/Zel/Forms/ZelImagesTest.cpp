// The pictures behind the image indexes: every index the program uses has
// one, carried with the program (no desktop theme under the offscreen
// platform), and a node's marks are drawn over its picture.
#include "Zel/Forms/ZelImages.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
QImage rendered(const QIcon& icon, int size = 16) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, size, size));
    return image;
}

int opaquePixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 127;
    return count;
}

int differingPixels(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}
}  // namespace

class TestZelImages : public QObject {
    Q_OBJECT
private slots:
    void everyImageIndexInUseHasAPicture_data() {
        QTest::addColumn<int>("index");
        // Node kinds, the lists' columns, the consumption-point types, the
        // commands with an index, the statuses and their marks.
        const int indexes[] = {0,  2,  40, 41, 42, 43, 44,  45,  46,  47,  48,  49,  56,  57,
                               59, 64, 65, 66, 67, 70, 72,  75,  77,  78,  79,  80,  82,  83,
                               87, 89, 90, 91, 92, 99, 102, 116, 129, 140, 141, 142, 143, 144};
        for (int index : indexes)
            QTest::addRow("%d", index) << index;
    }
    void everyImageIndexInUseHasAPicture() {
        QFETCH(int, index);
        const QIcon icon = ZelImageIcon(index);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.name(), QString::number(index));
        // Drawn, not an empty square, at the tree's size and larger.
        QVERIFY(opaquePixels(rendered(icon), QRect(0, 0, 16, 16)) > 20);
        QVERIFY(opaquePixels(rendered(icon, 48), QRect(0, 0, 48, 48)) > 180);
        QVERIFY(ZelImageIndexes().contains(index));
    }

    void statesAndCommandsHavePicturesAndUnknownOnesNone() {
        for (int state : {1, 7})
            QVERIFY2(!ZelStateImageIcon(state).isNull(), qPrintable(QString::number(state)));
        const QStringList names = ZelActionIconNames();
        for (const char* name : {"application-exit", "zoom-in", "zoom-out", "zoom-original", "edit-find", "go-home",
                                 "preferences-system", "help-about", "window-new", "view-list-tree"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        for (const QString& name : names) {
            const QIcon icon = ZelActionIcon(name);
            QVERIFY2(!icon.isNull() && opaquePixels(rendered(icon), QRect(0, 0, 16, 16)) > 20, qPrintable(name));
        }
        QVERIFY(ZelImageIcon(-1).isNull());
        QVERIFY(ZelImageIcon(1234).isNull());
        QVERIFY(ZelStateImageIcon(-1).isNull());
        QVERIFY(ZelActionIcon(QStringLiteral("no-such-command")).isNull());
        // Without a desktop theme a command's index gives our picture.
        QCOMPARE(ZelActionImageIcon(56).name(), QStringLiteral("56"));
    }

    void aNodesMarksAreDrawnOverItsPicture() {
        const QImage plain = rendered(ZelImageIcon(78));
        const QIcon journal = ZelNodeIcon(78, 0, -1);
        const QIcon both = ZelNodeIcon(78, 0, 7);
        QCOMPARE(journal.name(), QStringLiteral("78+o0"));
        QCOMPARE(both.name(), QStringLiteral("78+o0+s7"));
        QCOMPARE(ZelNodeIcon(78, -1, 1).name(), QStringLiteral("78+s1"));
        // Marks without a picture are left out.
        QCOMPARE(ZelNodeIcon(78, 5, 99).name(), QStringLiteral("78"));
        QVERIFY(ZelNodeIcon(-1, 0, 7).isNull());
        QCOMPARE(ZelOverlayImageIndex(0), 102);

        // The journal mark at the lower left, the state at the upper right; the rest stays.
        const QImage withJournal = rendered(journal);
        const QImage withBoth = rendered(both);
        QVERIFY(differingPixels(plain, withJournal, QRect(0, 8, 8, 8)) > 20);
        QCOMPARE(differingPixels(plain, withJournal, QRect(11, 0, 5, 5)), 0);
        QVERIFY(differingPixels(withJournal, withBoth, QRect(9, 0, 7, 7)) > 15);
        QCOMPARE(differingPixels(withJournal, withBoth, QRect(0, 11, 5, 5)), 0);
        // The same picture is the same icon.
        QCOMPARE(ZelNodeIcon(78, 0, 7).cacheKey(), both.cacheKey());
    }
};

QTEST_MAIN(TestZelImages)
#include "ZelImagesTest.moc"
