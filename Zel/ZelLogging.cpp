/*
 * Defines the startup logging category; below warnings, it stays silent by default.
 */
#include "Zel/ZelLogging.h"

Q_LOGGING_CATEGORY(lcStartup, "lokra.startup", QtWarningMsg)
