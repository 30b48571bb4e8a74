#pragma once
// The rows of one table as the text of a COPY FROM STDIN: the columns named
// when the table is made, one Add per row with a value for each of them.
// An empty text and an invalid date-time are NULL, as the program stores
// them; `Null` is NULL for any other column.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

struct TLokraDemoNull {};
inline constexpr TLokraDemoNull Null{};

class TLokraDemoTable {
public:
    TLokraDemoTable(const QString& name, const QStringList& columns);

    template <class... Values>
    void Add(const Values&... values) {
        checkWidth(int(sizeof...(Values)));
        bool first = true;
        ((first ? void(first = false) : void(mText.append('\t')), append(values)), ...);
        mText.append('\n');
        ++mRows;
    }

    const QString& Name() const { return mName; }
    const QStringList& Columns() const { return mColumns; }
    int Rows() const { return mRows; }
    const QByteArray& Text() const { return mText; }
    // "copy Name (a,b,...) from stdin"
    QString CopyStatement() const;

private:
    void checkWidth(int width) const;
    void append(TLokraDemoNull);
    void append(int value);
    void append(bool value) { append(int(value)); }
    void append(double value);
    void append(const QString& value);
    void append(const char* value) { append(QString::fromUtf8(value)); }
    void append(const QDateTime& value);
    void append(const QDate& value);
    template <class T>
    void append(const std::optional<T>& value) {
        if (value) append(*value); else append(Null);
    }

    QString mName;
    QStringList mColumns;
    QByteArray mText;
    int mRows = 0;
};
