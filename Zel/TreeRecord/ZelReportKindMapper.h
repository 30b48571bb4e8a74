#pragma once
// The report kinds a tree node offers for print and preview, by class name.
// The report layer turns the names into report kinds; a node without any
// has nothing to print.
#include <QStringList>

class TZelReportKindMapper {
public:
    void Add(const QString& reportKindClassName) {
        if (!mKinds.contains(reportKindClassName)) mKinds << reportKindClassName;
    }
    const QStringList& ReportKinds() const { return mKinds; }
    bool IsEmpty() const { return mKinds.isEmpty(); }

private:
    QStringList mKinds;
};
