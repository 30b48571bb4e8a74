#pragma once
// The tables of one database that the demo fills, in the order they are made.
#include "LokraAdmin/Tools/lokra-db/DemoTable.h"

#include <deque>

class TLokraDemoTableSet {
public:
    // A new table; the reference stays valid for the set's life.
    TLokraDemoTable& Add(const QString& name, const QStringList& columns) { return mTables.emplace_back(name, columns); }
    // The table made with that name; an internal error when there is none.
    TLokraDemoTable& Table(const QString& name);
    const std::deque<TLokraDemoTable>& Tables() const { return mTables; }
    int Rows() const;

private:
    std::deque<TLokraDemoTable> mTables;
};
