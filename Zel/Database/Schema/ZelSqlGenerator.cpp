// lokra-sqlgen: expands the SQL script templates of the database layer into
// the scripts the program carries.
//   lokra-sqlgen --fragments DIR --out DIR TEMPLATE.sql...
// Each TEMPLATE.sql becomes OUT/TEMPLATE.sql.
#include "Zel/Database/Schema/ZelSchemaCatalog.h"
#include "Zel/Database/Schema/ZelSqlScriptExpander.h"
#include "Zel/Core/ZelErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
QString readText(const QString& path) {
    QFile file(path);
    // An unreadable file gives a null string, which the caller detects with isNull.
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

bool writeText(const QString& path, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    QFile file(path);
    // Fails when the file cannot be opened or when fewer bytes are written than were encoded.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

int fail(const QString& message) {
    // Prints "name: message" to standard error and returns exit code 1 for the caller to pass
    // back.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    return 1;
}
}  // namespace

int RunSqlGenerator(int argc, char* argv[], const std::function<const TZelSchemaCatalog&()>& catalog) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString fragments, out;
    QStringList templates;
    // A flag given last with no value, or any other argument, is taken as a template path; a
    // repeated flag keeps its last value.
    while (!arguments.isEmpty()) {
        const QString a = arguments.takeFirst();
        if (a == QLatin1String("--fragments") && !arguments.isEmpty()) fragments = arguments.takeFirst();
        else if (a == QLatin1String("--out") && !arguments.isEmpty()) out = arguments.takeFirst();
        else templates << a;
    }
    if (out.isEmpty() || templates.isEmpty())
        return fail(QStringLiteral("usage: %1 --fragments DIR --out DIR TEMPLATE.sql...").arg(QCoreApplication::applicationName()));
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(out)) return fail(QStringLiteral("cannot create %1").arg(out));

    const TZelSqlScriptExpander expander(catalog(), [&](const QString& name) {
        // Fragments are looked up by name in the fragment directory; without --fragments, every
        // fragment reads as empty.
        return fragments.isEmpty() ? QString() : readText(QDir(fragments).filePath(name));
    });
    // Processing stops at the first failure, and outputs already written for earlier templates
    // stay on disk.
    for (const QString& path : templates) {
        const QString text = readText(path);
        if (text.isNull()) return fail(QStringLiteral("cannot read %1").arg(path));
        // Only the file name is kept, so each output lands directly in the out directory under its
        // template's name.
        const QString name = QFileInfo(path).fileName();
        try {
            if (!writeText(QDir(out).filePath(name), expander.Expand(text, name)))
                return fail(QStringLiteral("cannot write %1").arg(QDir(out).filePath(name)));
        } catch (const EZelError& e) {
            return fail(e.Message());
        }
    }
    return 0;
}
