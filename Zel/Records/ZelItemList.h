#pragma once
// Loading whole classes of records into keyed lists (one statement per list).
#include "Zel/Records/ZelItem.h"

// Fills list with every record of itemClass that meets condition (empty, or
// starting with "and"), filed under ListKey(): ordered by the key's text
// ("10" before "9"). The list owns the records.
void FillZelItemList(TZelItemList& list, const TZelItemClass& itemClass, const QString& condition = QString());
TZelItemList CreateZelItemList(const TZelItemClass& itemClass, const QString& condition = QString());
