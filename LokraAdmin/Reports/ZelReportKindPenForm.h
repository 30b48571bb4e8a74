#pragma once
// The forms a counter reader fills in with a digital pen, printed for one pen
// (the subject's record, a TZelUser whose OrganizationCode is its counter
// reader): every consumption point of the counter reader's routes in walking
// order (PenFormPoints.h), for the period from the first day of next month.
// Landscape; on paper the names are cut to their first 20 characters, whole
// in a spreadsheet or CSV file, where the boxes are empty cells.
//
// - "Rapportblankett" (TZelReportKindPenForm): per counter its number, the
//   last reading and its date, and boxes for the date and the reading.
// - "Mätarbytesblankett" (TZelReportKindPenFormNewCounter): per counter the
//   old counter's number and boxes for its stop reading, the new counter's
//   number, constant and start reading, and the date of the change.
#include "LokraAdmin/Reports/PenFormPoints.h"
#include "Zel/Report/ZelReportKind.h"

class TZelReportTable;
class TZelUser;

class TZelReportKindPenFormBase : public TZelReportKind {
public:
    // Only for a pen.
    bool ValidReport() override;
    void PrintReport() override;

    // The first day of the period; the month after today unless set.
    QDate PeriodStart() const;
    void SetPeriodStart(const QDate& date) { mPeriodStart = date; }

protected:
    // The titles of the columns after "Nr", "Fastighet", "Adress" and "Förbrukningspunkt".
    virtual QStringList CounterTitles() const = 0;
    // The cells of a counter's columns on a line, from column `first` on.
    virtual void SetCounterCells(TZelReportTable& table, int line, int first, const TPenFormPoint& point) const = 0;

private:
    const TZelUser* pen() const;

    QDate mPeriodStart;
};

class TZelReportKindPenForm : public TZelReportKindPenFormBase {
    ZEL_REPORT_KIND_CLASS(TZelReportKindPenForm)
protected:
    void ConfigureReportKind() override;
    QStringList CounterTitles() const override;
    void SetCounterCells(TZelReportTable& table, int line, int first, const TPenFormPoint& point) const override;
};

class TZelReportKindPenFormNewCounter : public TZelReportKindPenFormBase {
    ZEL_REPORT_KIND_CLASS(TZelReportKindPenFormNewCounter)
protected:
    void ConfigureReportKind() override;
    QStringList CounterTitles() const override;
    void SetCounterCells(TZelReportTable& table, int line, int first, const TPenFormPoint& point) const override;
};
