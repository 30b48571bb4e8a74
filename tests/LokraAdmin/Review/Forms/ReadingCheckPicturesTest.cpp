#include "LokraAdmin/Review/Forms/ReadingCheckPictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {
QImage rendered(const QIcon& icon, QSize size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}
}  // namespace

// Each check has a picture of its own that a bare X server can draw: no two
// look the same, and none is empty.
TEST(ReadingCheckPicturesTest, EveryCheckHasAPictureOfItsOwn) {
    QList<QImage> seen;
    for (TReadingCheck check : AllReadingChecks()) {
        SCOPED_TRACE(ReadingCheckName(check).toStdString());
        const QImage image = rendered(ReadingCheckIcon(check), QSize(16, 16));
        ASSERT_FALSE(image.isNull());
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(painted, 40) << "the picture draws something";
        EXPECT_FALSE(seen.contains(image)) << "the picture is told apart from the others";
        seen << image;
    }
}

// A row's picture shows its checks side by side, in the lists' order.
TEST(ReadingCheckPicturesTest, TheRowPictureHoldsEachCheckInOrder) {
    EXPECT_TRUE(ReadingChecksIcon(TReadingChecks()).isNull());
    TReadingChecks checks;
    checks.Add(TReadingCheck::UnknownCounter);
    checks.Add(TReadingCheck::FutureDate);
    const QSize size = ReadingChecksIconSize(2);
    EXPECT_EQ(size, QSize(34, 16));
    const QImage row = rendered(ReadingChecksIcon(checks), size);
    ASSERT_EQ(row.size(), size);
    EXPECT_EQ(row.copy(0, 0, 16, 16), rendered(ReadingCheckIcon(TReadingCheck::FutureDate), QSize(16, 16)));
    EXPECT_EQ(row.copy(18, 0, 16, 16), rendered(ReadingCheckIcon(TReadingCheck::UnknownCounter), QSize(16, 16)));
}
