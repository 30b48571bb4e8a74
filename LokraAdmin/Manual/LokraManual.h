#pragma once
// LokraAdmin's user manual in Swedish: HTML pages with screenshots, carried
// as the program's resources.
#include <QString>

// The folder of the pages among the resources (":/manual/sv").
QString LokraManualFolder();
