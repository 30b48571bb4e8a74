#pragma once
// A report device that keeps the table rows it is given, each cell as
// "text" with "|b" for bold, "|i" for an indication and "|<" or "|^" for
// left or centred alignment (right is the default).
#include "Zel/Report/ZelReportDevice.h"

#include <QStringList>

#include <vector>

class TRecordingDevice : public TZelReportDevice {
public:
    TRecordingDevice() : TZelReportDevice(false) {}

    std::vector<QStringList> Rows;
    int Tables = 0;

    void StartTable(const QString&, bool) override { ++Tables; }
    void AddTableColumn(const QString& value) override {
        QString cell = value;
        if (mNextTableColumnBold) cell += QStringLiteral("|b");
        if (mNextTableColumnIndication) cell += QStringLiteral("|i");
        if (mNextTableAlignment == TZelAlignment::Left) cell += QStringLiteral("|<");
        if (mNextTableAlignment == TZelAlignment::Center) cell += QStringLiteral("|^");
        mRow << cell;
    }
    void AddTableRow() override {
        if (!mRow.isEmpty()) Rows.push_back(mRow);
        mRow.clear();
    }

private:
    QStringList mRow;
};
