/*
 * Splits on lines reading GO. A trailing CR is removed from each line first, so LF and CR LF
 * scripts split alike.
 */
#include "Zel/Database/ZelSQLBatches.h"

QStringList SplitSQLBatches(const QString& script) {
    QStringList batches;
    QString batch;
    const auto finish = [&] {
        if (!batch.trimmed().isEmpty()) batches << batch;
        batch.clear();
    };
    for (QString line : script.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().toUpper() == QLatin1String("GO")) {
            finish();
            continue;
        }
        // Every line, the first included, is preceded by CR LF, so each batch starts with CR LF.
        batch += QStringLiteral("\r\n") + line;
    }
    finish();
    return batches;
}
