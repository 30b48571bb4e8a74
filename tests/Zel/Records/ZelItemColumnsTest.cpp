// The column description that every record of a class shares: it must follow
// the record's own class, and each record reads and writes its own members.
#include "Zel/Core/ZelErrors.h"
#include "Zel/Records/DatabaseZelRoute.h"

#include <gtest/gtest.h>

namespace {
// A route with one more column, without a record class of its own.
class TWideRoute : public TZelRoute {
public:
    QString Extra;

protected:
    void DescribeColumns(TZelColumns& c) override {
        TZelRoute::DescribeColumns(c);
        c.Add("Extra", Extra);
    }
};

// Binds a column to a value outside the record.
class TStrayRoute : public TZelRoute {
protected:
    void DescribeColumns(TZelColumns& c) override { c.Key("ZelRouteCode", sStray); }
    static inline std::int32_t sStray = 0;
};
}  // namespace

TEST(ZelItemColumns, EachClassHasItsOwnDescriptionAndEachRecordItsOwnValues) {
    auto route = TZelRoute::New();
    auto wide = std::make_unique<TWideRoute>();
    wide->Initialize();
    auto other = TZelRoute::New();
    EXPECT_FALSE(route->GetAllValuesSQL().contains(QStringLiteral("k.Extra")));
    EXPECT_TRUE(wide->GetAllValuesSQL().contains(QStringLiteral("k.Name,k.Comment,k.Extra")))
        << wide->GetAllValuesSQL().toStdString();
    route->SetPrimaryKeyPart(0, 11);
    wide->SetPrimaryKeyPart(0, 12);
    other->SetPrimaryKeyPart(0, 13);
    EXPECT_EQ(route->GetPrimaryKeyPartAsInteger(0), 11);
    EXPECT_EQ(wide->ZelRouteCode, 12);
    EXPECT_EQ(other->ZelRouteCode, 13);
    wide->Clear();
    EXPECT_EQ(wide->ZelRouteCode, noValue);
    EXPECT_EQ(route->ZelRouteCode, 11);
}

TEST(ZelItemColumns, AColumnOutsideTheRecordIsRefused) {
    auto stray = std::make_unique<TStrayRoute>();
    EXPECT_THROW(stray->Initialize(), EZelInternalError);
}
