// The print dialog on real widgets: the kinds a node offers, the preview,
// the spreadsheet handed to the desktop, and an empty list of kinds.
#include "Zel/Core/ZelErrors.h"
#include "Zel/Report/Forms/FormZelEditReport.h"
#include "Zel/Report/Forms/ZelReportPrinting.h"
#include "tests/Zel/Report/NumberedRowsKind.h"
#include "tests/Zel/Report/XlsxSheet.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// A kind the program has no frame for.
class TWithoutFrame : public TNumberedRows {
    // No frame is registered for this kind in TTestMapperFrames, so the dialog never offers it.
    ZEL_REPORT_KIND_CLASS(TWithoutFrame)
};

class TNamedRows : public TNumberedRows {
    ZEL_REPORT_KIND_CLASS(TNamedRows)
protected:
    void ConfigureReportKind() override {
        TNumberedRows::ConfigureReportKind();
        // The base name is overridden after the base configuration, so this kind shows "Namngivna
        // rader" where TNumberedRows shows "Provlista".
        mReportTypeName = QStringLiteral("Namngivna rader");
    }
};

class TFrameNumberedRows : public TFrameZelEditReportKind {
public:
    explicit TFrameNumberedRows(QWidget* parent) : TFrameZelEditReportKind(TNumberedRows::Class(), parent) {}
};

class TFrameNamedRows : public TFrameZelEditReportKind {
public:
    explicit TFrameNamedRows(QWidget* parent) : TFrameZelEditReportKind(TNamedRows::Class(), parent) {}
};

class TTestMapperFrames : public TZelReportKindMapperFrames {
public:
    TTestMapperFrames() {
        // The frames are registered with TNamedRows first. The dialog follows this order, not the
        // mapper's, as the expected list in offersTheNodesKindsWithFrames shows.
        RegisterFrameClass(FrameZelEditReportKindClassOf<TFrameNamedRows>(TNamedRows::Class()));
        RegisterFrameClass(FrameZelEditReportKindClassOf<TFrameNumberedRows>(TNumberedRows::Class()));
    }
};
}  // namespace

class TestFormZelEditReport : public QObject {
    Q_OBJECT
    QStringList mOpened;

private slots:
    void initTestCase() {
        // This keeps the application running when a test's last dialog closes.
        QApplication::setQuitOnLastWindowClosed(false);
        // The Swedish locale gives the Swedish window titles and number formats that the
        // comparisons expect.
        QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
        SetZelReportKindMapperFramesClass([] { return std::make_unique<TTestMapperFrames>(); });
        // The opener records each path instead of launching a program, and reports success.
        // cleanupTestCase deletes the recorded files.
        SetZelDocumentOpener([this](const QUrl& document) {
            mOpened << document.toLocalFile();
            return true;
        });
    }
    void cleanupTestCase() {
        for (const QString& file : mOpened) QFile::remove(file);
    }

    // Only kinds with a frame, in the frames' order; the first is chosen.
    void offersTheNodesKindsWithFrames() {
        TZelReportKindMapper mapper;
        mapper.RegisterClass(TWithoutFrame::Class());
        mapper.RegisterClass(TNumberedRows::Class());
        mapper.RegisterClass(TNamedRows::Class());
        TFormZelEditReport form;
        QStringList offered;
        // WhenModal runs the callback once the form is shown modally, inside
        // PrintOrPreviewZelTreeRecord.
        WhenModal<TFormZelEditReport>([&](TFormZelEditReport* modal) {
            QCOMPARE(modal, &form);
            QCOMPARE(form.windowTitle(), QStringLiteral("Utskrift"));
            for (int i = 0; i < form.ComboBoxReportKind->count(); ++i) offered << form.ComboBoxReportKind->itemText(i);
            QCOMPARE(form.CurrentReportKind(), form.ReportKinds().front());
            form.ButtonCancel->click();
        });
        // Cancel makes the call return false, and the dialog's list of kinds is emptied
        // afterwards.
        QVERIFY(!form.PrintOrPreviewZelTreeRecord(mapper, {}, false));
        QCOMPARE(offered, QStringList({"Namngivna rader", "Provlista"}));
        QVERIFY(form.ReportKinds().empty());
    }

    // "Förhandsgranska" shows every page in the preview and keeps the dialog open.
    void previewShowsEveryPage() {
        TZelReportKindMapper mapper;
        mapper.RegisterClass(TNumberedRows::Class());
        TFormZelEditReport form;
        int pages = 0;
        QString title;
        WhenModal<TFormZelEditReport>([&](TFormZelEditReport*) {
            // This is registered before the click so that it catches the preview dialog the button
            // opens modally.
            WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
                title = preview->windowTitle();
                pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
                preview->reject();
            });
            QTest::mouseClick(form.ButtonPreview, Qt::LeftButton);
            QVERIFY(form.isVisible());
            form.ButtonCancel->click();
        });
        // With 150 in the subject, the preview is expected to show three pages.
        form.PrintOrPreviewZelTreeRecord(mapper, {nullptr, 150, QString()}, false);
        QCOMPARE(title, QStringLiteral("Förhandsgranskning"));
        QCOMPARE(pages, 3);
    }

    // "Excel-exportera" writes a workbook and hands it to the desktop.
    void spreadsheetOpensForTheUser() {
        TZelReportKindMapper mapper;
        mapper.RegisterClass(TNumberedRows::Class());
        TFormZelEditReport form;
        WhenModal<TFormZelEditReport>([&](TFormZelEditReport*) {
            QTest::mouseClick(form.ButtonPrintToExcel, Qt::LeftButton);
            form.ButtonCancel->click();
        });
        form.PrintOrPreviewZelTreeRecord(mapper, {}, false);
        QCOMPARE(mOpened.size(), 1);
        QVERIFY(QFile::permissions(mOpened.front()) & QFile::ReadOwner);
        // The exported workbook is readable by its owner only.
        QVERIFY(!(QFile::permissions(mOpened.front()) & QFile::ReadOther));
        // Cell A1 holds the report name of TNumberedRows.
        QCOMPARE(ReadXlsxSheet(mOpened.front()).value("A1").Value, QStringLiteral("s:Provlista"));
    }

    void okWithoutKindsIsAnInternalError() {
        TZelReportKindMapper mapper;
        mapper.RegisterClass(TWithoutFrame::Class());
        TFormZelEditReport form;
        // Only the frameless kind is registered, so no kind is offered. OK then raises an internal
        // error instead of returning.
        WhenModal<TFormZelEditReport>([&](TFormZelEditReport*) { form.ButtonOK->click(); });
        try {
            form.PrintOrPreviewZelTreeRecord(mapper, {}, false);
            QFAIL("no error");
        } catch (const EZelInternalError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Internt fel: mReportKinds.Count=0"));
        }
    }
};

QTEST_MAIN(TestFormZelEditReport)
#include "FormZelEditReportTest.moc"
