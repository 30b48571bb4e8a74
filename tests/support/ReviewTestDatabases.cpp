/*
 * Makes the review databases, then connects a counting back end to the product database and the
 * back office, throwing if either fails.
 */
#include "tests/support/ReviewTestDatabases.h"

#include <stdexcept>

TReviewTestDatabases::TReviewTestDatabases()
    : TProductTestDatabases(QStringLiteral("review")),
      mCounter(std::make_shared<TCountingBackEnd>()),
      mBackEnd(Product(), mCounter) {
    if (!mBackEnd.Connected() || !mBackEnd.ConnectAlternate(Kvarn()))
        throw std::runtime_error("cannot connect to the review databases");
}
