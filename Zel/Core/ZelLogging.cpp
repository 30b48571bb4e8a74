/*
 * Start-up messages show from warning level up unless logging rules enable more.
 */
#include "Zel/Core/ZelLogging.h"

Q_LOGGING_CATEGORY(lcStartup, "lokra.startup", QtWarningMsg)
