/*
 * Holds the single hook set, created on first use.
 */
#include "Zel/TreeRecord/ZelTreeRecordHooks.h"

TZelTreeRecordHooks& ZelTreeRecordHooks() {
    static TZelTreeRecordHooks hooks;
    return hooks;
}
