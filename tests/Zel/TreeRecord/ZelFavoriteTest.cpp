// Favourite paths: written and read back, separators in names, and the
// segments that end the reading.
#include "Zel/TreeRecord/ZelFavorite.h"

#include <gtest/gtest.h>

TEST(ZelFavorite, PathsAreWrittenAndReadBack) {
    TZelFavorite favorite;
    favorite.AddTreeNode("Användare", 12);
    favorite.AddView("Allmänt", 0);
    EXPECT_EQ(favorite.Path(), "|+Användare|+12|=Allmänt|=0");
    EXPECT_EQ(favorite.TreeNodes(), (TZelTreePath{{"Användare", 12}}));
    EXPECT_EQ(favorite.Views(), (TZelTreePath{{"Allmänt", 0}}));

    TZelFavorite names;
    names.AddTreePath({{"a|+b", -1}, {"c|=d", 3}, {"e|1f", 4}});
    // "|1" in a name is the escape of "|+", so it comes back as one.
    EXPECT_EQ(names.TreeNodes(), (TZelTreePath{{"a|+b", -1}, {"c|=d", 3}, {"e|+f", 4}}));
    EXPECT_TRUE(names.Views().isEmpty());
}

TEST(ZelFavorite, ReadingStopsAtASegmentThatIsNotWellFormed) {
    struct TCase {
        const char* path;
        TZelTreePath tree;
    };
    const TCase cases[] = {
        {"|+Nod|+abc", {}},
        {"|+A|+1|+B|+x|+C|+3", {{"A", 1}}},
        {"|+A|+1|+B", {{"A", 1}}},
        {"Nod|+1", {}},
        {"", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(TZelFavorite(QString::fromUtf8(c.path)).TreeNodes(), c.tree);
    }
}
