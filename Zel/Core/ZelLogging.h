#pragma once
// Qt logging categories of the framework.
#include <QLoggingCategory>

// Every start-up progress message, at debug level:
// QT_LOGGING_RULES="lokra.startup.debug=true" follows a headless start.
Q_DECLARE_LOGGING_CATEGORY(lcStartup)
