/*
 * Gives the resource folder where the manual's pages are found.
 */
#include "LokraAdmin/Manual/LokraManual.h"

QString LokraManualFolder() { return QStringLiteral(":/manual/sv"); }
