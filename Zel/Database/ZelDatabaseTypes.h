#pragma once
// Value type codes, the values that stand for SQL NULL, and the parameter
// arrays of stored-procedure calls.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

enum TZelDataType : std::uint8_t {
    dtInteger = 0,
    dtBoolean = 1,
    dtChar = 2,
    dtDouble = 3,
    dtString = 4,
    dtCurrency = 12,
    dtOther = 13,
    dtGUID = 28,
    dtShortString = 29,
    dtDateTime = 30,
    dtBlob = 31,
};

// Fixed point in units of 1/10000, as the currency parameters carry it.
using TZelCurrency = std::int64_t;

// Date-times are wall-clock values without a time zone. They are held as
// QDateTime in UTC spec so that no daylight-saving rule can shift them.
QDateTime ZelDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
QDateTime ZelDateTime(const QDate& date, const QTime& time = QTime(0, 0));
QDateTime ZelNow();  // the local wall clock, as such a value

constexpr int noValue = -1;
constexpr double noValueDouble = -1.0;
constexpr TZelCurrency noValueCurrency = -10000;
const QDateTime& NullDate();        // 2100-12-31 00:00
const QDateTime& MinimumDateInput();  // 1980-01-01, lower bound of date inputs (not a NULL marker)
inline QUuid NullGUID() { return QUuid(); }
inline bool IsNullDate(const QDateTime& value) { return !value.isValid() || value == NullDate(); }

// One parameter of a call: the caller's variable and how it travels.
// The variable's C++ type follows the type code:
//   dtInteger int32_t, dtBoolean bool, dtDouble double, dtCurrency TZelCurrency,
//   dtString/dtShortString QString, dtGUID QUuid, dtDateTime QDateTime,
//   dtBlob QByteArray (raw bytes).
class TZelDatabaseParamArray {
public:
    std::vector<void*> Params;
    std::vector<TZelDataType> ParamTypes;
    std::vector<bool> ParamOuts;

    bool ContainsOutParameters() const;
    bool NeedResultSet() const { return !ContainsOutParameters(); }
    std::size_t Count() const { return Params.size(); }

    // Typed builders: the type code follows the variable's type.
    TZelDatabaseParamArray& In(std::int32_t& v) { return add(&v, dtInteger, false); }
    TZelDatabaseParamArray& In(bool& v) { return add(&v, dtBoolean, false); }
    TZelDatabaseParamArray& In(double& v) { return add(&v, dtDouble, false); }
    TZelDatabaseParamArray& In(QString& v) { return add(&v, dtString, false); }
    TZelDatabaseParamArray& In(QUuid& v) { return add(&v, dtGUID, false); }
    TZelDatabaseParamArray& In(QDateTime& v) { return add(&v, dtDateTime, false); }
    TZelDatabaseParamArray& In(QByteArray& v) { return add(&v, dtBlob, false); }
    TZelDatabaseParamArray& InCurrency(TZelCurrency& v) { return add(&v, dtCurrency, false); }
    TZelDatabaseParamArray& Out(std::int32_t& v) { return add(&v, dtInteger, true); }
    TZelDatabaseParamArray& Out(bool& v) { return add(&v, dtBoolean, true); }
    TZelDatabaseParamArray& Out(double& v) { return add(&v, dtDouble, true); }
    TZelDatabaseParamArray& Out(QString& v) { return add(&v, dtString, true); }
    TZelDatabaseParamArray& Out(QUuid& v) { return add(&v, dtGUID, true); }
    TZelDatabaseParamArray& Out(QDateTime& v) { return add(&v, dtDateTime, true); }
    TZelDatabaseParamArray& OutCurrency(TZelCurrency& v) { return add(&v, dtCurrency, true); }
    TZelDatabaseParamArray& add(void* variable, TZelDataType type, bool out);
};

// Sets an out-parameter's variable to its type's zero (before a call) or to
// its type's NULL value (after a call that returned NULL for it).
void SetParamToZero(void* variable, TZelDataType type);
void SetParamToNull(void* variable, TZelDataType type);
