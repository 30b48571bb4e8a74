#pragma once
// Attributes: named, typed values a table type carries beside its columns.
#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

enum TZelAttributeType {
    AttributeTypeInteger = 1,
    AttributeTypeString = 2,
    AttributeTypeFloat = 3,
    AttributeTypeDate = 4,
    AttributeTypeBoolean = 5,
};
// "Integer", "String", "Float", "Date", "Boolean": the value table's suffix.
QString AttributeTableSuffix(int attributeTypeCode);

struct TAttributeInfo {
    int AttributeCode = -1;
    int Sequence = 0;
    bool Hidden = false;
    QString Name;
    QString Comment;
    int AttributeTypeCode = 0;
    QString DisplayName;
};

// The attributes of one table type in Sequence order, found by name.
class TAttributeInfoList {
public:
    void Add(TAttributeInfo info) { mItems.push_back(std::move(info)); }
    const TAttributeInfo* Find(const QString& name) const;
    const std::vector<TAttributeInfo>& Items() const { return mItems; }
    bool Empty() const { return mItems.empty(); }

private:
    std::vector<TAttributeInfo> mItems;
};

class TAttributeValue {
public:
    virtual ~TAttributeValue() = default;
    bool Changed = false;
    bool New = false;
    QString TableSuffix() const { return mTableSuffix; }
    virtual QString GetSQLValue() const = 0;
    // Writes the value: insert when New, update when Changed. False when the
    // statement failed; the flags are cleared only when the value was written,
    // so that saving again still writes it.
    bool Save(int tableTypeCode, int tableCode, int attributeCode);

protected:
    explicit TAttributeValue(const char* suffix) : mTableSuffix(QLatin1String(suffix)) {}
    QString mTableSuffix;
};

class TAttributeValueInteger : public TAttributeValue {
public:
    explicit TAttributeValueInteger(int value = 0) : TAttributeValue("Integer"), Value(value) {}
    int Value;
    QString GetSQLValue() const override { return QString::number(Value); }
};

class TAttributeValueString : public TAttributeValue {
public:
    explicit TAttributeValueString(QString value = {}) : TAttributeValue("String"), Value(std::move(value)) {}
    QString Value;
    QString GetSQLValue() const override;
};

class TAttributeValueFloat : public TAttributeValue {
public:
    explicit TAttributeValueFloat(double value = 0.0) : TAttributeValue("Float"), Value(value) {}
    double Value;
    QString GetSQLValue() const override { return QString::number(Value, 'f', 5); }
};

class TAttributeValueDate : public TAttributeValue {
public:
    explicit TAttributeValueDate(QDateTime value = {}) : TAttributeValue("Date"), Value(std::move(value)) {}
    QDateTime Value;
    // ISO date: the column is a date, and the server must read it the same way
    // whatever the user's locale.
    QString GetSQLValue() const override;
};

class TAttributeValueBoolean : public TAttributeValue {
public:
    explicit TAttributeValueBoolean(bool value = false) : TAttributeValue("Boolean"), Value(value) {}
    bool Value;
    QString GetSQLValue() const override { return Value ? QStringLiteral("1") : QStringLiteral("0"); }
};

// A new value object of an attribute type (1..5), or null.
std::unique_ptr<TAttributeValue> CreateAttributeValue(int attributeTypeCode);
