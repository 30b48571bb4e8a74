#pragma once
// Selects the alternate (back-office) connection for the work of a record
// that lives there, and puts back the connection that was selected before at
// the end. Guards nest, so a save whose transaction runs on the alternate
// connection can call record operations that guard themselves.
#include "Zel/Database/ZelDatabaseSwitches.h"

#include <optional>

class TZelRecordConnection {
public:
    explicit TZelRecordConnection(bool alternate) {
        if (alternate) mAlternate.emplace();
    }

private:
    std::optional<TZelAlternateConnection> mAlternate;
};
