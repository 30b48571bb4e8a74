#pragma once
// Turns a script template into the script the program runs. A template is
// SQL in batches separated by lines "Go"; lines beginning with "--@" are
// directives that write generated batches in their place:
//   --@grantee ROLE                   grants of what follows go to ROLE (default Lokra)
//   --@create TABLE                   the table, its indexes, its grant and its procedure family
//   --@create-table TABLE             the table, its indexes and its grant only
//   --@family TABLE [KIND ...]        the procedure family, or the listed kinds of it
//   --@drop-family TABLE [KIND ...]   drops the family's functions as TABLE declares them
//   --@add-columns NEWER OLDER        adds the columns NEWER has and OLDER lacks
//   --@key-object NUMBER START        a key counter row, unless the key object has one
//   --@move-key-object OLD NEW        moves a key counter to another key-object number
//   --@grant function|table|sequence|view OBJECT
//   --@include FRAGMENT               another template, expanded in place
// TABLE is a key of the schema catalog; KIND a name such as Insert or GetNextCode.
// Batches that hold nothing but comments are dropped.
#include "Zel/Database/Schema/ZelSchemaCatalog.h"

#include <functional>

class TZelSqlScriptExpander {
public:
    using TFragmentLoader = std::function<QString(const QString& name)>;

    TZelSqlScriptExpander(const TZelSchemaCatalog& catalog, TFragmentLoader fragmentLoader);

    // Raises EZelError "<source>:<line>: <reason>" for a directive it cannot expand.
    QString Expand(const QString& templateText, const QString& sourceName) const;

    // The batch separator line of the scripts.
    static const QString& BatchSeparator();

private:
    struct TState;
    void expandInto(TState& state, const QString& templateText, const QString& sourceName, int depth) const;
    void directive(TState& state, const QStringList& words, int depth) const;

    const TZelSchemaCatalog& mCatalog;
    TFragmentLoader mFragmentLoader;
};
