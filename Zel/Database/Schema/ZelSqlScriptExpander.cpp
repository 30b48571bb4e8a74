/*
 * Expands a script template line by line into a list of batches and joins them, each followed by a
 * separator line. Plain lines collect in TState::pending until a separator line or a directive
 * flushes them into a batch. A directive writes each generated statement as a batch of its own. An
 * include expands its fragment into the same TState, so a grantee set in a fragment stays in force
 * afterwards. A directive error is raised again with the source name and the 1-based line in
 * front.
 */
#include "Zel/Database/Schema/ZelSqlScriptExpander.h"

#include "Zel/Database/Schema/ZelProcedureFamilyWriter.h"
#include "Zel/Database/Schema/ZelSchemaRoles.h"
#include "Zel/Database/Schema/ZelTableWriter.h"
#include "Zel/Core/ZelErrors.h"

#include <QRegularExpression>

namespace {
// Matched only at column 0, without trimming, so an indented "--@" line passes through as an
// ordinary SQL comment.
const QString kDirective = QStringLiteral("--@");
// Written as both TableName and ColumnName of every row that key-object inserts.
const QString kKeyObjectText = QStringLiteral("'Används ej'");
// The top template runs at depth 0 and an include is refused once depth reaches 8, so fragments
// nest at most eight levels deep; a fragment that includes itself fails on the ninth level.
constexpr int kMaximumIncludeDepth = 8;

// True if any line, trimmed, is neither blank nor starts with "--". For {"", "-- note", "  "} it
// is false, so that batch is dropped; "select 1 -- x" counts as SQL.
bool holdsSQL(const QStringList& lines) {
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QStringLiteral("--"))) return true;
    }
    return false;
}

// A problem in a template line: the message names the place.
class EDirective : public EZelError {
public:
    using EZelError::EZelError;
};
}  // namespace

// batches holds finished batch texts in output order; pending holds the raw lines of the batch
// being read.
struct TZelSqlScriptExpander::TState {
    // Used by every grant the later directives write, until a grantee directive replaces it.
    QString grantee = ZelProductRole();
    QStringList batches;
    QStringList pending;

    // Blank lines are trimmed only at both ends; blank lines inside the batch stay. pending is
    // cleared even when the batch is dropped.
    void flush() {
        if (holdsSQL(pending)) {
            while (!pending.isEmpty() && pending.last().trimmed().isEmpty()) pending.removeLast();
            while (!pending.isEmpty() && pending.first().trimmed().isEmpty()) pending.removeFirst();
            batches << pending.join(u'\n');
        }
        pending.clear();
    }
    // Each statement becomes its own batch, so the separator follows every generated statement.
    void add(const QStringList& statements) { batches << statements; }
};

// The catalog is held by reference and must outlive the expander; with an empty loader every
// include fails.
TZelSqlScriptExpander::TZelSqlScriptExpander(const TZelSchemaCatalog& catalog, TFragmentLoader fragmentLoader)
    : mCatalog(catalog), mFragmentLoader(std::move(fragmentLoader)) {}

const QString& TZelSqlScriptExpander::BatchSeparator() {
    static const QString separator = QStringLiteral("Go");
    return separator;
}

// The final flush keeps trailing lines that have no closing separator. Example: "select 1\nGo\n--
// x" gives batches ["select 1"] and the text "select 1\nGo\n"; an empty template gives an empty
// string.
QString TZelSqlScriptExpander::Expand(const QString& templateText, const QString& sourceName) const {
    TState state;
    expandInto(state, templateText, sourceName, 0);
    state.flush();
    QString text;
    for (const QString& batch : state.batches) text += batch + u'\n' + BatchSeparator() + u'\n';
    return text;
}

void TZelSqlScriptExpander::expandInto(TState& state, const QString& templateText, const QString& sourceName,
                                       int depth) const {
    const QStringList lines = templateText.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Strips the carriage return of CRLF line ends, since splitting is on '\n' only.
        if (line.endsWith(u'\r')) line.chop(1);
        // Trimmed and compared case-insensitively, so "  go  " is a separator too.
        if (line.trimmed().compare(BatchSeparator(), Qt::CaseInsensitive) == 0) {
            state.flush();
            continue;
        }
        if (!line.startsWith(kDirective)) {
            state.pending << line;
            continue;
        }
        // Closes the SQL read so far, so the generated batches come after it and never merge into
        // it.
        state.flush();
        // words[0] is the directive name; a bare "--@" yields no words and is rejected by
        // directive().
        const QStringList words = line.mid(kDirective.size()).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                    Qt::SkipEmptyParts);
        try {
            directive(state, words, depth);
        } catch (const EDirective& e) {
            // i + 1 turns the 0-based index into a line number: the third line reports ":3:".
            throw EZelError(QStringLiteral("%1:%2: %3").arg(sourceName).arg(i + 1).arg(e.Message()));
        } catch (const EZelInternalError& e) {
            throw EZelError(QStringLiteral("%1:%2: %3").arg(sourceName).arg(i + 1).arg(e.Message()));
        }
    }
}

void TZelSqlScriptExpander::directive(TState& state, const QStringList& words, int depth) const {
    if (words.isEmpty()) throw EDirective(QStringLiteral("tomt direktiv"));
    const QString& name = words.first();
    // Counts from the directive name at 0, so argument(1) is the first word after it.
    const auto argument = [&](int index) -> const QString& {
        if (index >= words.size()) throw EDirective(QStringLiteral("%1 saknar argument %2").arg(name).arg(index));
        return words[index];
    };
    // toInt reads base 10 and rejects partial numbers such as "12a".
    const auto integer = [&](int index) {
        bool ok = false;
        const int value = argument(index).toInt(&ok);
        if (!ok) throw EDirective(QStringLiteral("%1: %2 är inget heltal").arg(name, words[index]));
        return value;
    };
    // With no kind words every bit is set; otherwise the named kinds are OR-ed. Example:
    // "--@family ZelUser Insert GetLock" gives 1 | 128 = 129.
    const auto kinds = [&](int first) {
        if (words.size() <= first) return TZelProcedureSet(~0u);
        TZelProcedureSet set = 0;
        for (int i = first; i < words.size(); ++i) {
            const TZelProcedureSet kind = ZelProcedureKindFromName(words[i]);
            if (!kind) throw EDirective(QStringLiteral("okänd procedur %1").arg(words[i]));
            set |= kind;
        }
        return set;
    };

    if (name == QLatin1String("grantee")) {
        state.grantee = argument(1);
    } else if (name == QLatin1String("create") || name == QLatin1String("create-table")) {
        const TZelTableDefinition& table = mCatalog.Table(argument(1));
        if (table.IsView()) throw EDirective(QStringLiteral("%1 är en vy").arg(table.Name()));
        state.add(TZelTableWriter(table).Statements(state.grantee));
        if (name == QLatin1String("create"))
            state.add(TZelProcedureFamilyWriter(table).Statements(~0u, state.grantee));
    } else if (name == QLatin1String("family")) {
        state.add(TZelProcedureFamilyWriter(mCatalog.Table(argument(1))).Statements(kinds(2), state.grantee));
    } else if (name == QLatin1String("drop-family")) {
        state.add(TZelProcedureFamilyWriter(mCatalog.Table(argument(1))).DropStatements(kinds(2)));
    } else if (name == QLatin1String("add-columns")) {
        // argument 1 is the newer definition and argument 2 the older; the result is one alter
        // table statement.
        state.add({TZelTableWriter(mCatalog.Table(argument(1))).AddColumnsStatement(mCatalog.Table(argument(2)))});
    } else if (name == QLatin1String("key-object")) {
        // "on conflict do nothing" leaves an existing counter as it stands. Example:
        // "--@key-object 59 1000" inserts (59, 1000, kKeyObjectText, kKeyObjectText).
        state.add({QStringLiteral("insert into NextKeyValue (NextKeyObject, NextKey, TableName, ColumnName)\n"
                                  "values (%1, %2, %3, %3)\n"
                                  "on conflict (NextKeyObject) do nothing;")
                       .arg(integer(1))
                       .arg(integer(2))
                       .arg(kKeyObjectText)});
    } else if (name == QLatin1String("move-key-object")) {
        // Never lower a counter that already stands higher: keys it handed
        // out would come again.
        const int from = integer(1), to = integer(2);
        // Copy and delete are two batches. Example from 2 to 59: with NextKey 500 in row 2 and 300
        // in row 59, row 59 gets 500 and row 2 is removed; with no row 2 both statements change
        // nothing.
        state.add({QStringLiteral("insert into NextKeyValue (NextKeyObject, NextKey, TableName, ColumnName)\n"
                                  "select %2, NextKey, TableName, ColumnName from NextKeyValue where NextKeyObject = %1\n"
                                  "on conflict (NextKeyObject) do update\n"
                                  "set NextKey = greatest(NextKeyValue.NextKey, excluded.NextKey);")
                       .arg(from)
                       .arg(to),
                   QStringLiteral("delete from NextKeyValue where NextKeyObject = %1;").arg(from)});
    } else if (name == QLatin1String("grant")) {
        static const QStringList objectKinds = {QStringLiteral("function"), QStringLiteral("table"),
                                                QStringLiteral("sequence"), QStringLiteral("view")};
        const QString& kind = argument(1);
        if (!objectKinds.contains(kind)) throw EDirective(QStringLiteral("grant av okänt slag %1").arg(kind));
        // Joins the remaining words with single spaces, so an object such as a function signature
        // may span several words.
        const QString object = words.mid(2).join(u' ');
        if (object.isEmpty()) throw EDirective(QStringLiteral("grant saknar objekt"));
        // PostgreSQL grants on views with the table form of grant.
        const QString sqlKind = kind == QLatin1String("view") ? QStringLiteral("table") : kind;
        state.add({QStringLiteral("grant all on %1 %2 to %3;").arg(sqlKind, object, state.grantee)});
    } else if (name == QLatin1String("include")) {
        if (depth >= kMaximumIncludeDepth) throw EDirective(QStringLiteral("för djup include av %1").arg(argument(1)));
        // Only a null QString means not found; an empty but non-null text is an empty fragment and
        // is accepted.
        const QString text = mFragmentLoader ? mFragmentLoader(argument(1)) : QString();
        if (text.isNull()) throw EDirective(QStringLiteral("hittar inte %1").arg(argument(1)));
        // The fragment's name becomes the source name of errors raised inside it.
        expandInto(state, text, argument(1), depth + 1);
        // Closes trailing fragment lines so they never merge with the outer lines that follow.
        state.flush();
    } else {
        throw EDirective(QStringLiteral("okänt direktiv %1").arg(name));
    }
}
