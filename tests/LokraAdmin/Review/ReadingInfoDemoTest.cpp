// The batch loader against loading one reading at a time, on the demo data
// set, which holds every calculation case in many combinations.
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "tests/LokraAdmin/Review/ReadingInfoText.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReviewDemoData.h"

#include <gtest/gtest.h>

TEST(ReadingInfoDemo, BatchLoaderEqualsLoadOnTheDemoDataSet) {
    TReviewTestDatabases databases;
    // The demo data must be in place before anything else, and the test stops if filling it fails.
    ASSERT_TRUE(FillReviewDemoData(databases, 1));
    // The consumption lists stay loaded for the whole test and are freed at its end.
    LoadConsumptionLists();
    QList<int> codes;
    // Codes are taken newest first, so the batch gets them out of ascending order, and its results
    // are compared position by position.
    for (auto query = OpenQuery(QStringLiteral("select ReadingCode from Reading order by ReadingCode desc"));
         !query->EoF(); query->Next())
        codes << query->DatabaseField(1)->AsInteger();
    ASSERT_GT(codes.size(), 200);

    // Counting starts just before the batch, so the limit of six covers the batch alone, however
    // many codes it is given.
    databases.BackEnd().ResetStatements();
    const auto batch = TReadingInfoLoader::Load(codes);
    EXPECT_LE(databases.BackEnd().Statements(), 6);

    // What the data set covers, so that the comparison means something.
    int valid = 0, noCurrent = 0, deviating = 0, counterChanges = 0, wrapped = 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const TReadingInfo& fromBatch = *batch[std::size_t(i)];
        TReadingInfo single;
        single.SetReadingCode(codes[i]);
        single.Load();
        // ASSERT stops at the first reading whose text differs and names its code.
        ASSERT_EQ(review_test::InfoText(fromBatch), review_test::InfoText(single)) << codes[i];
        EXPECT_EQ(fromBatch.ConsumptionPointName(), single.ConsumptionPointName());
        EXPECT_EQ(fromBatch.CounterName(), single.CounterName());
        EXPECT_EQ(fromBatch.EstateName(), single.EstateName());
        EXPECT_EQ(fromBatch.EstateAddressName(), single.EstateAddressName());
        valid += fromBatch.Valid();
        noCurrent += fromBatch.Valid() && fromBatch.CurrentConsumption() == -1;
        deviating += fromBatch.IsDeviating(20);
        counterChanges += fromBatch.Valid() && fromBatch.Reading().NewCounter;
        wrapped += fromBatch.Valid() && fromBatch.Reading().WrapAround;
    }
    // Some readings but not all must be valid, and every other tally must be above zero; otherwise
    // a calculation case would go unchecked.
    EXPECT_GT(valid, codes.size() / 2);
    EXPECT_LT(valid, codes.size());
    EXPECT_GT(noCurrent, 0);
    EXPECT_GT(deviating, 0);
    EXPECT_GT(counterChanges, 0);
    EXPECT_GT(wrapped, 0);
    FreeConsumptionLists();
}
