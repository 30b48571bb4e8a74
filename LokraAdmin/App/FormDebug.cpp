/*
 * Fills a five-column read-only table with the versions of the project "Lokra" that the ZelDist
 * web service publishes, each set beside the three versions in use, and shows the mobile web
 * service's error log. ButtonVersionsClick writes the table through TGridWriter, which adds rows
 * and columns as cells arrive, so one published version can take several rows when its description
 * has several lines. Each button's click goes through ConnectZelCommand to one of the three click
 * methods, and the download button's method does nothing.
 */
#include "LokraAdmin/App/FormDebug.h"

#include "LokraAdmin/Services/WebServiceLokra.h"
#include "Zel/Core/ZelFileVersion.h"
#include "Zel/Core/ZelMessages.h"
#include "Zel/Core/ZelVersionName.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Forms/ZelSoapCallProgress.h"
#include "Zel/Services/WebServiceZelDist.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Writes a grid cell by cell from the top left: each cell moves one column
// right, each new row goes down one and back to the first column.
class TGridWriter {
public:
    // Starting over drops every item and leaves a single row, but the column count is never
    // reduced: a table once widened stays that wide.
    explicit TGridWriter(QTableWidget* grid) : mGrid(grid) {
        mGrid->clearContents();
        mGrid->setRowCount(1);
    }
    void Cell(const QString& text) {
        // A cell past the last column adds that column instead of being lost; for example a sixth
        // cell in a five-column table makes the table six columns wide.
        if (mColumn >= mGrid->columnCount()) mGrid->setColumnCount(mColumn + 1);
        auto* item = new QTableWidgetItem(text);
        item->setToolTip(text);  // a truncated text can be read under the mouse
        mGrid->setItem(mRow, mColumn++, item);
    }
    // Only moves the position; the new row stays empty until Cell writes into it.
    void NextRow() {
        ++mRow;
        mColumn = 0;
        if (mRow >= mGrid->rowCount()) mGrid->setRowCount(mRow + 1);
    }

private:
    QTableWidget* mGrid;
    int mRow = 0;
    int mColumn = 0;
};

// A negative comparison gives "Gammal", zero gives "Används" and a positive one gives "Hämta"; the
// published name goes first and the one in use second.
QString statusText(const QString& published, const QString& inUse) {
    const int c = CompareVersionNames(published, inUse);
    return c < 0 ? QStringLiteral("Gammal") : (c == 0 ? QStringLiteral("Används") : QStringLiteral("Hämta"));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // A button that is not auto-default does not become the dialog's default when it gets focus,
    // so Enter does not press it.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TFormDebug::TFormDebug(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDebug"));
    setWindowTitle(QStringLiteral("FormDebug"));
    setFont(QFont(QStringLiteral("Tahoma"), font().pointSize()));
    // One row and five columns: the version name, the description, then one status column per
    // version in use; the widths give the description column the most room.
    StringGridVersions = new QTableWidget(1, 5, this);
    StringGridVersions->setObjectName(QStringLiteral("StringGridVersions"));
    StringGridVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridVersions->horizontalHeader()->hide();
    StringGridVersions->verticalHeader()->hide();
    const int widths[] = {64, 429, 64, 64, 64};
    for (int column = 0; column < 5; ++column) StringGridVersions->setColumnWidth(column, widths[column]);

    ButtonVersions = button(this, "ButtonVersions", "Versioner");
    ButtonDownload = button(this, "ButtonDownload", "DownloadTest");
    Button1 = button(this, "Button1", "Button1");
    ConnectZelCommand(ButtonVersions, &QPushButton::clicked, this, [this] { ButtonVersionsClick(); });
    ConnectZelCommand(ButtonDownload, &QPushButton::clicked, this, [this] { ButtonDownloadClick(); });
    ConnectZelCommand(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    QHBoxLayout* buttons = CreateCloseButton(this, QStringLiteral("Stäng"), ButtonClose);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // Each button goes in at the front, so the last one inserted comes first: the row reads
    // ButtonVersions, ButtonDownload, Button1, then what CreateCloseButton placed there.
    for (QPushButton* b : {Button1, ButtonDownload, ButtonVersions}) buttons->insertWidget(0, b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGridVersions, 1);
    layout->addLayout(buttons);
    resize(703, 519);
}

void TFormDebug::ButtonVersionsClick() {
    // A failing or cancelled call reaches the user; the rows written before stay.
    const TZelSoapCallProgress progress(this, QStringLiteral("Hämtar versionerna från webbtjänsterna…"));
    const std::shared_ptr<TWebServiceLokraSoap> mobile = GetLokraWebService(false);
    // With no service object both mobile versions fall back to "1.0.0". The third entry is this
    // program's own file version; the order must match the last three header captions.
    const QString inUse[] = {mobile ? mobile->LokraVersionName() : QStringLiteral("1.0.0"),
                             mobile ? mobile->LokraWebServiceVersionName() : QStringLiteral("1.0.0"),
                             GetFileVersionText()};
    // Creating the writer clears what an earlier click wrote, and the header goes into row 0.
    TGridWriter grid(StringGridVersions);
    for (const char* caption : {"Version", "Beskrivning", "Lokra", "LokraWebService", "LokraWebServiceAdmin"})
        grid.Cell(QString::fromUtf8(caption));
    // "\r\n" is tried first among the alternatives, so a Windows line end counts as one break;
    // with "\r" first it would leave an empty line between the two parts. Being static, the
    // expression is built once for all clicks.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const TZelDistProject& version : CreateZelDistWebService()->GetZelDistProjectVersions(QStringLiteral("Lokra"))) {
        // Each published version starts a new row with its name in column 0.
        grid.NextRow();
        grid.Cell(version.ProjectVersionName);
        const QStringList lines = version.VersionDescription.split(lineBreak);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Each further description line gets a row of its own, with an empty cell under the
            // name so that the line lands in the description column.
            if (i > 0) {
                grid.NextRow();
                grid.Cell(QString());
            }
            grid.Cell(lines[i]);
        }
        // The three statuses follow the last description line. Example: a version with a two-line
        // description takes two rows, the name and first line in the first, then an empty cell,
        // the second line and the three statuses in the second.
        for (const QString& used : inUse) grid.Cell(statusText(version.ProjectVersionName, used));
    }
}

void TFormDebug::Button1Click() {
    const TZelSoapCallProgress progress(this, QStringLiteral("Hämtar fellogg från LokraWebService…"));
    // Without a service object nothing is shown; the progress window lives until the method
    // returns.
    if (const std::shared_ptr<TWebServiceLokraSoap> mobile = GetLokraWebService(false))
        ShowMessageDialog(mobile->LokraGetErrorLog());
}
