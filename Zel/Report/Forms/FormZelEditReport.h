#pragma once
// The print dialog "Utskrift": the report kinds a node offers (those the
// program has a frame for) in "Typ av utskrift", the chosen kind's frame,
// and the buttons "Skriv ut", "Förhandsgranska", "Excel-exportera" and
// "Spara som fil..." that run the chosen report with the dialog open, and
// "Mallar". OK closes the dialog and prints (or previews, when the node's
// command was preview); Avbryt prints nothing.
//
// Made once, on first use (FormZelEditReport), and filled anew for every
// print or preview command of the tree, whose hook the start-up points at
// PrintOrPreviewZelTreeRecord.
#include "Zel/Report/Forms/ZelReportKindMapperFrames.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedLayout;
class QWidget;

class TFormZelEditReport : public QDialog {
    Q_OBJECT
public:
    explicit TFormZelEditReport(QWidget* parent = nullptr);
    ~TFormZelEditReport() override;

    // Shows the dialog for the node; after OK the report runs. True when it ran.
    bool PrintOrPreviewZelTreeRecord(const TZelReportKindMapper& mapper, const TZelReportSubject& subject,
                                     bool preview);

    QWidget* PanelTop = nullptr;
    QLabel* LabelReportKind = nullptr;
    QComboBox* ComboBoxReportKind = nullptr;
    QPushButton* ButtonPrint = nullptr;
    QPushButton* ButtonPreview = nullptr;
    QPushButton* ButtonPrintToExcel = nullptr;
    QPushButton* ButtonSaveAs = nullptr;
    QPushButton* ButtonTemplate = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QWidget* PanelReportKind = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The frames of this opening, in the list's order, and the chosen one.
    const std::vector<TFrameZelEditReportKind*>& ReportKinds() const { return mReportKinds; }
    TFrameZelEditReportKind* CurrentReportKind() const { return mCurrentReportKind; }

private:
    enum class TOutput { Printer, Preview, Spreadsheet, File };

    bool printOrPreview(bool preview);
    void registerReportKinds();
    void clearReportKinds();
    void comboBoxReportKindChange();
    bool runReport(TOutput output);

    const TZelReportKindMapper* mZelReportKindMapper = nullptr;
    TZelReportSubject mSubject;
    std::vector<TFrameZelEditReportKind*> mReportKinds;
    TFrameZelEditReportKind* mCurrentReportKind = nullptr;
    QStackedLayout* mFrames = nullptr;
};

// The process's print dialog.
TFormZelEditReport& FormZelEditReport();
