#pragma once
// A report kind decides what a report prints. It writes through the report
// device the executor gives it (ZelReportDevice): the direct-print device
// on paper, the cell device of a spreadsheet or CSV file. Its names and paper
// go into the executor's page set-up and automatic page header.
//
// Kinds are made through their class reference (TZelReportKindClass), which
// runs ConfigureReportKind on the new kind; a subclass declares its class
// with ZEL_REPORT_KIND_CLASS.
#include "Zel/Report/ZelReportSubject.h"

#include <memory>

class TZelReportDevice;
class TZelReportKind;
class TZelReportTable;

class TZelReportKindClass {
public:
    using TFactory = std::unique_ptr<TZelReportKind> (*)();
    TZelReportKindClass(const char* className, TFactory factory) : mClassName(className), mFactory(factory) {}
    TZelReportKindClass(const TZelReportKindClass&) = delete;
    TZelReportKindClass& operator=(const TZelReportKindClass&) = delete;

    QString ClassName() const { return QString::fromLatin1(mClassName); }
    // A new kind, configured.
    std::unique_ptr<TZelReportKind> Create() const;

private:
    const char* mClassName;
    TFactory mFactory;
};

#define ZEL_REPORT_KIND_CLASS(T)                                                                  \
public:                                                                                           \
    static const TZelReportKindClass& Class() {                                                   \
        static const TZelReportKindClass c(#T, []() -> std::unique_ptr<TZelReportKind> {         \
            return std::make_unique<T>();                                                         \
        });                                                                                       \
        return c;                                                                                 \
    }                                                                                             \
    const TZelReportKindClass& KindClass() const override { return Class(); }                     \
                                                                                                  \
private:

class TZelReportKind {
public:
    virtual ~TZelReportKind();
    TZelReportKind(const TZelReportKind&) = delete;
    TZelReportKind& operator=(const TZelReportKind&) = delete;

    virtual const TZelReportKindClass& KindClass() const = 0;

    // The device of the current run (not owned), set by the executor.
    TZelReportDevice* ZelReportDevice() const { return mZelReportDevice; }
    void SetZelReportDevice(TZelReportDevice* device) { mZelReportDevice = device; }
    // The node being reported and what its view shows.
    const TZelReportSubject& Subject() const { return mSubject; }
    void SetSubject(const TZelReportSubject& subject) { mSubject = subject; }

    // The title centred in the automatic page header.
    virtual QString ReportName() const { return mReportName; }
    virtual void SetReportName(const QString& name) { mReportName = name; }
    // The subtitle printed under the header's title line: the kind's own,
    // else the subject's (from the node's place in the tree).
    virtual QString ReportNameSub() const;
    void SetReportNameSub(const QString& name) { mReportNameSub = name; }
    // The entry in the print dialog's list; the report name while none is set.
    virtual QString ReportTypeName() const;
    bool UseLandscape() const { return mUseLandscape; }
    // The paper's name; empty for A4 (ZelReportPageSize).
    QString UsePaper() const { return mUsePaper; }
    // The output goes to cells (a spreadsheet or CSV file), not to paper.
    bool CurrentIsXLS() const { return mCurrentIsXLS; }
    void SetCurrentIsXLS(bool cells) { mCurrentIsXLS = cells; }

    // Whether the report may run now; false prints nothing.
    virtual bool ValidReport() { return true; }
    virtual bool AutomaticHeader() const { return mDefaultAutomaticHeader; }
    virtual bool AutomaticFooter() const { return mDefaultAutomaticFooter; }
    // The kind's own header and footer, when the automatic ones are off.
    virtual void PrintHeader() {}
    virtual void PrintFooter() {}
    // Writes the report body to ZelReportDevice.
    virtual void PrintReport() = 0;
    // After the report has been printed or previewed.
    virtual void FinishReport() {}

protected:
    TZelReportKind() = default;
    // Where a subclass sets its names and flags.
    virtual void ConfigureReportKind() {}
    // On paper the first `length` characters of a text (never half a
    // surrogate pair); in a spreadsheet or CSV file the whole text.
    QString PaperText(const QString& text, int length = 20) const;
    // Writes a filled table: on paper through an element document printed
    // onto the direct-print device's report (bordered, shaded title row
    // repeated on every page), otherwise straight to the kind's device.
    void WriteTable(TZelReportTable& table);

    QString mReportName;
    mutable QString mReportTypeName;
    QString mReportNameSub;
    bool mUseLandscape = false;
    QString mUsePaper;
    bool mDefaultAutomaticHeader = true;
    bool mDefaultAutomaticFooter = true;

private:
    friend class TZelReportKindClass;

    TZelReportDevice* mZelReportDevice = nullptr;
    TZelReportSubject mSubject;
    bool mCurrentIsXLS = false;
};
