#pragma once
// Everything a TReadingInfo holds, as text: every column of its six records
// and its figures, so that two ways of loading can be compared field by field.
#include "LokraAdmin/Review/ReadingInfo.h"

#include <QStringList>

namespace review_test {

// The column description of any record. Reached through a derived class, as
// the record base keeps it to its record classes.
struct TColumnsOf : TZelItem {
    static const TZelColumns& Of(const TZelItem& item) {
        const TZelColumns& (TZelItem::*columns)() const = &TColumnsOf::Columns;
        return (item.*columns)();
    }
};

inline QString ColumnText(const TZelItem& item, const TZelColumn& column) {
    switch (column.DataType) {
    case dtInteger: return QString::number(*static_cast<const std::int32_t*>(column.MemberOf(item)));
    case dtString:
    case dtShortString: return u'"' + *static_cast<const QString*>(column.MemberOf(item)) + u'"';
    case dtDouble: return QString::number(*static_cast<const double*>(column.MemberOf(item)), 'g', 17);
    case dtCurrency: return QString::number(*static_cast<const TZelCurrency*>(column.MemberOf(item)));
    case dtDateTime: return static_cast<const QDateTime*>(column.MemberOf(item))->toString(Qt::ISODateWithMs);
    case dtBoolean:
        return *static_cast<const bool*>(column.MemberOf(item)) ? QStringLiteral("true") : QStringLiteral("false");
    default: return QStringLiteral("?");
    }
}

inline QString RecordText(const TZelItem& item) {
    QStringList fields;
    for (const TZelColumn& column : TColumnsOf::Of(item).All())
        fields << column.Name + u'=' + ColumnText(item, column);
    return item.ItemClass().ClassName() + u'{' + fields.join(u' ') + u'}';
}

inline QString CheckFactsText(const TReadingCheckFacts& facts) {
    QStringList months;
    for (double value : facts.MonthsBefore)
        months << QString::number(value, 'g', 17);
    return QStringLiteral("same month=%1 months before=%2").arg(facts.OtherReadingSameMonth).arg(months.join(u','));
}

inline QString InfoText(const TReadingInfo& info) {
    return QStringList{
        RecordText(info.Reading()),
        RecordText(info.Counter()),
        RecordText(info.ConsumptionPoint()),
        RecordText(info.EstateNameRecord()),
        RecordText(info.EstateAddressNameRecord()),
        RecordText(info.LastReading()),
        QStringLiteral("valid=%1 counters=%2 current=%3 last=%4")
            .arg(info.Valid())
            .arg(info.NumberOfCounters())
            .arg(QString::number(info.CurrentConsumption(), 'g', 17), QString::number(info.LastConsumption(), 'g', 17)),
        CheckFactsText(info.CheckFacts())}
        .join(u'\n');
}

}  // namespace review_test
