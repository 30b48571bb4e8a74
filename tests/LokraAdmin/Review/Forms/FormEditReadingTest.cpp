// The reading edit dialog on one reading with a stored reading and a month
// value a year earlier: the figures it shows while the user types, the
// values it refuses (nothing saved), and a reading changed elsewhere.
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/Forms/FormEditReading.h"
#include "LokraAdmin/Review/Forms/FrameZelEditReading.h"
#include "LokraAdmin/Review/Forms/ReadingConsumptionChart.h"
#include "LokraAdmin/Review/Forms/ReviewFrames.h"
#include "LokraAdmin/Review/ReadingFigures.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "LokraAdmin/Services/WebServiceLokra.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordReading.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"
#include "Zel/Forms/ZelSoapCallProgress.h"
#include "tests/LokraAdmin/Review/ReviewTestSuite.h"
#include "tests/support/LokraMobileSimProcess.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QScatterSeries>

#include <gtest/gtest.h>

#include <cmath>

// Takes the desktop's "open this file" in place of the desktop.
class TOpenedFiles : public QObject {
    Q_OBJECT
public:
    // Local paths of the file URLs handed to open, in the order they arrived.
    QStringList Files;
public slots:
    void open(const QUrl& url) { Files << url.toLocalFile(); }
};

namespace {
// The mobile web service is the simulator for the guard's lifetime.
class TUseSimulator {
public:
    // Points the service host name at the simulator through the in-memory settings. It then drops
    // the web service, so one created afterwards uses that host.
    explicit TUseSimulator(const TLokraMobileSimProcess& sim) {
        mSettings->WriteSetting(QStringLiteral("LokraWebServiceHostName"), sim.HostName());
        DropLokraWebService();
    }
    // Dropping it again on exit keeps later tests from using a service bound to this simulator.
    // The body runs before the members are destroyed, so the settings override is still in force.
    ~TUseSimulator() { DropLokraWebService(); }
    TUseSimulator(const TUseSimulator&) = delete;
    TUseSimulator& operator=(const TUseSimulator&) = delete;

private:
    // Declared before the override so it exists when the override is built from it. Members are
    // destroyed in reverse, which removes the override first.
    std::shared_ptr<TZelMemorySettings> mSettings = std::make_shared<TZelMemorySettings>();
    TZelSettingsAccessOverride mOverride{mSettings};
};

// Reading 500 of counter 50 on 31 March 2024, 31 days after the stored 1000:
// its monthly consumption is reading - 1000; March 2023 had 300.
class FormEditReadingTest : public ::testing::Test {
protected:
    // Rows shared by every test of the suite, written once: counter 50 on point 50, a stored
    // reading of 1000 on 29 February 2024, and month values of 300 for March 2023 and 280 for
    // January 2024.
    static void SetUpTestSuite() {
        ReviewRows().AddCounter({50});
        ReviewRows().AddConsumptionPoint(50, 1, {50});
        ReviewRows().AddStoredReading(50, at(2024, 2, 29), 1000);
        ReviewRows().AddMonthValue(50, {2023, 3, 300});
        ReviewRows().AddMonthValue(50, {2024, 1, 280});
    }
    void SetUp() override {
        // Each test starts from a freshly written reading 500 with status rsNeedsApproval and
        // reading 1300, whatever an earlier test saved. mInfo is loaded only after the row is
        // written.
        ReviewDatabases().Product().Execute(QStringLiteral("delete from Reading where ReadingCode=500"));
        ReviewRows().AddReading({500, 50, rsNeedsApproval, at(2024, 3, 31), 1300});
        mInfo.SetReadingCode(500);
        mInfo.Load();
    }
    // Reads the figure straight from the database, so the checks see what was saved, not what the
    // form shows.
    double storedReading() const {
        return ReviewDatabases()
            .Product()
            .Value(QStringLiteral("select Reading from Reading where ReadingCode=500"))
            .toDouble();
    }

    // The box must exist before the override built from it, hence the declaration order. Tests
    // inspect the messages it records in Shown.
    std::shared_ptr<TScriptedMessageBox> mBox = std::make_shared<TScriptedMessageBox>();
    TZelMessageBoxOverride mBoxOverride{mBox};
    TReadingInfo mInfo;
};

TEST_F(FormEditReadingTest, FiguresFollowTheEditAndBadValuesAreRefused) {
    // Consumption and deviation are checked only for the cases dated 31 March, because the
    // future-dated case changes the date.
    struct TCase {
        const char* Reading;
        QDate Date;
        QString Consumption;  // shown while typing
        QString Refusal;      // on "Spara"; empty: saved
    };
    const QDate march31(2024, 3, 31);
    // Worked against the stored 1000: 1330 gives 330, and "1 330,5" gives 330.5 once its space
    // becomes the locale's group separator. The dot in "1300.25" is still read as a decimal point,
    // giving 300.25. "-5" shows -1005 yet is refused, and a date one day after today is refused
    // even with 1330.
    const TCase cases[] = {
        {"1330", march31, FormatNumber(330, 2), QString()},
        {"1 330,5", march31, FormatNumber(330.5, 2), QString()},
        {"1300.25", march31, FormatNumber(300.25, 2), QString()},
        {"abc", march31, QString(), QStringLiteral("Avläsningen \"abc\" är inte ett tal.")},
        {"", march31, QString(), QStringLiteral("Ange avläsningen.")},
        {"-5", march31, FormatNumber(-1005, 2), QStringLiteral("Avläsningen kan inte vara negativ för denna mätare.")},
        {"1330", QDate::currentDate().addDays(1), QString(), QStringLiteral("ligger i framtiden")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Reading);
        mBox->Shown.clear();
        TFormEditReading form(mInfo);
        // Before anything is typed, the dialog shows 300.
        EXPECT_EQ(form.ZelEditLastConsumption->text(), FormatNumber(300, 2));
        form.EditNewReading->setText(QString::fromUtf8(c.Reading).replace(u' ', QLocale().groupSeparator()));
        form.DateTimePickerReadingDate->setDate(c.Date);
        if (c.Date == march31) {
            EXPECT_EQ(form.CurrentConsumptionText(), c.Consumption);
            if (!c.Consumption.isEmpty()) {
                // The deviation is the new consumption over the 300 of March 2023, so 1330 gives
                // 330/300 = 1.1.
                EXPECT_EQ(form.DiffText(),
                          FormatDeviation((ParseReadingNumber(form.EditNewReading->text()) - 1000) / 300));
            }
        }
        // Taken per case, because successful cases earlier in the loop have already saved over
        // reading 500.
        const double before = storedReading();
        form.ButtonSave->click();
        if (c.Refusal.isEmpty()) {
            EXPECT_EQ(mBox->Shown, QStringList());
            EXPECT_EQ(storedReading(), ParseReadingNumber(form.EditNewReading->text()));
            // Plain "Spara" changes the figure but not the status, unlike the save to Kvarn in the
            // next test.
            EXPECT_EQ(ReviewRows().StatusOf(500), int(rsNeedsApproval)) << "saving keeps the status";
        } else {
            ASSERT_EQ(mBox->Shown.size(), 1);
            EXPECT_TRUE(mBox->Shown.first().contains(c.Refusal)) << mBox->Shown.first().toStdString();
            EXPECT_EQ(storedReading(), before) << "nothing saved";
        }
    }
}
TEST_F(FormEditReadingTest, SaveToKvarnSavesDeliversAndMarksChangedAndSaved) {
    TLokraMobileSimProcess sim;
    const TUseSimulator useSimulator(sim);
    {
        TFormEditReading form(mInfo);
        form.EditNewReading->setText(QStringLiteral("1330"));
        form.ButtonSaveToKvarn->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(mBox->Shown, QStringList());
    EXPECT_EQ(storedReading(), 1330);
    EXPECT_EQ(ReviewRows().StatusOf(500), int(rsChangedAndSaved));
    const QJsonArray stored = sim.State().value("readings").toArray();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).toObject().value("reading").toDouble(), 1330);
}

// A stalled service: the delivery waits in a progress window whose "Avbryt"
// ends it at once; the saved reading stays unconfirmed.
TEST_F(FormEditReadingTest, SaveToKvarnCanBeCancelledWhileTheServiceStalls) {
    TLokraMobileSimProcess sim;
    sim.Configure(QJsonObject{{"fail", QJsonArray{"stall:LokraSaveCounterReadingNormal"}}});
    const TUseSimulator useSimulator(sim);
    {
        TFormEditReading form(mInfo);
        form.EditNewReading->setText(QStringLiteral("1330"));
        // Polls every 20 ms and clicks "Avbryt" only once the progress window is visible and the
        // simulator has received the save. The cancel therefore falls inside the stalled call
        // rather than before the request is sent.
        QTimer clicker;  // "Avbryt" once the save waits
        QObject::connect(&clicker, &QTimer::timeout, &form, [&] {
            auto* progress = form.findChild<QDialog*>(QLatin1String(TZelSoapCallProgress::WindowName));
            if (progress && progress->isVisible() && sim.Received(QStringLiteral("LokraSaveCounterReadingNormal"))) {
                clicker.stop();
                QTest::mouseClick(progress->findChild<QPushButton*>(QStringLiteral("ButtonCancel")), Qt::LeftButton);
            }
        });
        clicker.start(20);
        // The clicks come from the timer while this click is still running, because the save waits
        // inside it.
        form.ButtonSaveToKvarn->click();
    }
    ASSERT_EQ(mBox->Shown.size(), 1);
    EXPECT_TRUE(mBox->Shown.first().contains(QStringLiteral("avbröts av användaren")))
        << mBox->Shown.first().toStdString();
    // The local save stands at 1330, while the delivery, cut off mid-call, is marked
    // rsDeliveryUnconfirmed.
    EXPECT_EQ(storedReading(), 1330);
    EXPECT_EQ(ReviewRows().StatusOf(500), int(rsDeliveryUnconfirmed));
}

TEST_F(FormEditReadingTest, AReadingChangedElsewhereIsNotOverwritten) {
    // The form is opened on 1300, then the row changes to 999 behind its back. Saving 1330 must
    // then be refused and 999 kept.
    TFormEditReading form(mInfo);
    ReviewDatabases().Product().Execute(QStringLiteral("update Reading set Reading=999 where ReadingCode=500"));
    form.EditNewReading->setText(QStringLiteral("1330"));
    form.ButtonSave->click();
    ASSERT_EQ(mBox->Shown.size(), 1);
    EXPECT_TRUE(mBox->Shown.first().startsWith(QStringLiteral("Avläsningen har ändrats av någon annan")));
    EXPECT_EQ(storedReading(), 999);
}

TEST_F(FormEditReadingTest, ALockedReadingIsNotOpened) {
    // Reading 500 is locked with the second argument 99 before the form opens. The lock is
    // released at the end so it does not reach later tests.
    ASSERT_EQ(ReviewDatabases().Product().Value(QStringLiteral("select GetReadingLock(500, 99)")), "1");
    EXPECT_THROW(TFormEditReading{mInfo}, EZelError);
    ReviewDatabases().Product().Value(QStringLiteral("select ReleaseReadingLock(500, 99)"));
}

// The proposed start of a new counter is the midpoint between the stored reading and this one: 29
// February plus half of 31 days, rounded down, is 15 March. Unchecking and rechecking the box
// keeps the constant typed in between.
TEST_F(FormEditReadingTest, ACounterChangeProposesTheMidpointAndKeepsWhatWasEntered) {
    TFormEditReading form(mInfo);
    EXPECT_FALSE(form.GroupBoxNewCounter->isVisibleTo(&form));
    form.CheckBoxNewCounter->setChecked(true);
    EXPECT_TRUE(form.GroupBoxNewCounter->isVisibleTo(&form));
    EXPECT_EQ(form.DateTimePickerNewCounterStartDate->date(), QDate(2024, 3, 15));
    form.EditNewCounterConstant->setText(QStringLiteral("10"));
    form.CheckBoxNewCounter->setChecked(false);
    form.CheckBoxNewCounter->setChecked(true);
    EXPECT_EQ(form.EditNewCounterConstant->text(), QStringLiteral("10"));
}

TEST_F(FormEditReadingTest, TheChartShowsTheMonthsAndTheReading) {
    // History indices count back from the reference month at index 23: index 21 is January 2024
    // and 11 is March 2023. YearBefore[23] holds the same month a year earlier. Recent[23] is -1
    // because no month value exists for March 2024. The reading's own consumption is 1300 - 1000 =
    // 300, and 450 once 1450 is typed.
    TFormEditReading form(mInfo);
    const TConsumptionHistory& history = form.Chart->History();
    EXPECT_EQ(history.ReferenceMonth, QDate(2024, 3, 1));
    EXPECT_EQ(history.Recent[21], 280) << "January 2024";
    EXPECT_EQ(history.Recent[11], 300) << "March 2023";
    EXPECT_EQ(history.YearBefore[23], 300) << "March 2023 beside March 2024";
    EXPECT_EQ(history.Recent[23], -1);
    EXPECT_EQ(history.ReadingConsumption, 300);
    form.EditNewReading->setText(QStringLiteral("1450"));
    EXPECT_EQ(form.Chart->History().ReadingConsumption, 450);
}

// At the dialog's smallest size the months' names fit between their ticks
// (no "25…"), the legend's three names fit the chart, every series has its
// own colour and the reading's marker lies inside the plot, not on its edge.
TEST_F(FormEditReadingTest, TheChartsNamesFitAndEverySeriesShows) {
    TFormEditReading form(mInfo);
    // The smallest size is where the labels and legend are tightest, so the checks are made there;
    // processEvents lets the chart lay itself out first.
    form.resize(form.minimumSizeHint());
    form.show();
    QApplication::processEvents();
    QChart* chart = form.Chart->chart();
    const QRectF plot = chart->plotArea();
    ASSERT_GT(plot.width(), 0);

    auto* months = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(months, nullptr);
    EXPECT_EQ(months->categoriesLabels(), (QStringList{"sep 2022", "mars 2023", "sep 2023", "mars 2024"}));
    const QFontMetricsF metrics(months->labelsFont());
    // Pixel width of one month on the axis. The labels are six months apart, so each must be
    // narrower than six of these.
    const double monthWidth = plot.width() / (months->max() - months->min());
    for (const QString& label : months->categoriesLabels())
        EXPECT_LT(metrics.horizontalAdvance(label), 6 * monthWidth) << label.toStdString();

    EXPECT_LE(chart->legend()->effectiveSizeHint(Qt::PreferredSize).width(), chart->size().width());
    const QList<QAbstractSeries*> series = chart->series();
    ASSERT_EQ(series.size(), 3);
    // Colours are collected by RGB in a set, so three distinct colours give a set of size 3.
    QSet<QRgb> colours;
    for (QAbstractSeries* each : series)
        colours << static_cast<QXYSeries*>(each)->color().rgb();
    EXPECT_EQ(colours.size(), 3);
    auto* reading = static_cast<QScatterSeries*>(series[2]);
    ASSERT_EQ(reading->count(), 1);
    const QPointF marker = chart->mapToPosition(reading->at(0), reading);
    // The marker's right edge, its centre plus half its size, may pass the plot's right edge by at
    // most half a pixel.
    EXPECT_LT(marker.x() + reading->markerSize() / 2, plot.right() + 0.5);
}

// Where the year before runs exactly along the recent months (a steady
// seasonal consumption) both lines stay visible on the screen.
TEST_F(FormEditReadingTest, BothYearsShowWhereTheyRunTogether) {
    TConsumptionHistory history;
    history.ReferenceMonth = QDate(2024, 3, 1);
    // Both series get identical values from a twelve-month sine, 100 + 50·sin(iπ/6): month 3 is
    // 150 and month 9 is 50. The two lines therefore coincide everywhere.
    for (int i = 0; i < TConsumptionHistory::Months; ++i)
        history.Recent[size_t(i)] = history.YearBefore[size_t(i)] = 100 + 50 * std::sin(i * M_PI / 6);
    history.ReadingConsumption = 120;
    TReadingConsumptionChart view;
    view.SetHistory(history);
    view.resize(view.minimumSize());
    view.show();
    QApplication::processEvents();
    const QImage picture = view.grab().toImage();
    // The pixels of a colour inside the plot, and the leftmost of them.
    const QRect plot = view.chart()->plotArea().toRect();
    // Counts the pixels inside the plot whose summed absolute RGB channel difference from the
    // colour is below 24. It reports the leftmost such column through leftmost, which stays at the
    // plot's right edge when nothing matches.
    const auto pixelsOf = [&](const QColor& colour, int& leftmost) {
        int count = 0;
        leftmost = plot.right();
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                        std::abs(pixel.blue() - colour.blue()) >=
                    24)
                    continue;
                ++count;
                leftmost = std::min(leftmost, x);
            }
        return count;
    };
    int recentFrom = 0, earlierFrom = 0;
    // Each a line across the plot's width.
    EXPECT_GT(pixelsOf(TReadingConsumptionChart::kRecentColor, recentFrom), plot.width());
    EXPECT_GT(pixelsOf(TReadingConsumptionChart::kEarlierColor, earlierFrom), plot.width());
    // Half a month of room before the first month, as after the last.
    EXPECT_GT(recentFrom, plot.left() + plot.width() / TConsumptionHistory::Months / 3);
}

// "Visa blankett" opens the reading's PDF from the forms folder, and nothing
// that lies outside it or is no PDF file, whatever the stored name says.
TEST_F(FormEditReadingTest, ShowPenFormOpensOnlyAPdfInTheFormsFolder) {
    // Builds a forms folder holding one PDF and one text file, plus a PDF outside the folder, and
    // inside the folder a symbolic link to that outside PDF.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString forms = root.filePath(QStringLiteral("blanketter"));
    for (const QString& file : {forms + QStringLiteral("/pen1/20240331-1200.pdf"), forms + QStringLiteral("/notes.txt"),
                                root.filePath(QStringLiteral("annan/hemlig.pdf"))}) {
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("annan/hemlig.pdf")), forms + QStringLiteral("/länk.pdf")));
    const auto settings = std::make_shared<TZelMemorySettings>();
    settings->WriteSetting(QStringLiteral("PDFFilePath"), forms);
    const TZelSettingsAccessOverride settingsOverride(settings);
    TOpenedFiles opened;
    // Routes file URLs from QDesktopServices to the local TOpenedFiles slot, so an opening is
    // recorded instead of performed.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    // The expected path is canonical, so every accepted spelling (relative, with backslashes, or
    // absolute) must resolve to this one file.
    const QString form = QFileInfo(forms + QStringLiteral("/pen1/20240331-1200.pdf")).canonicalFilePath();
    const QString notOpened = QStringLiteral("är ingen PDF-fil i mappen för inlämnade blanketter och öppnas inte");
    const struct {
        QString Name;
        QString Message;  // contained in the one message; empty: opened
    } cases[] = {
        {QString(), QStringLiteral("Det finns ingen kopplad blankett till denna avläsning")},
        {QStringLiteral("pen1/20240331-1200.pdf"), QString()},
        {QStringLiteral("pen1\\20240331-1200.pdf"), QString()},
        {form, QString()},
        {QStringLiteral("pen1/saknas.pdf"), QStringLiteral("finns inte")},
        {QStringLiteral("../annan/hemlig.pdf"), notOpened},
        {root.filePath(QStringLiteral("annan/hemlig.pdf")), notOpened},
        {QStringLiteral("länk.pdf"), notOpened},
        {QStringLiteral("notes.txt"), notOpened},
    };
    // For each case the stored name is written (null when empty) and the info reloaded so the
    // dialog sees it. Going through "..", an absolute outside path, the link or a non-PDF file all
    // end in the same refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        ReviewDatabases().Product().Execute(
            QStringLiteral("update Reading set ExternalFileName=%1 where ReadingCode=500")
                .arg(c.Name.isEmpty() ? QStringLiteral("null") : u'\'' + c.Name + u'\''));
        mInfo.Load();
        mBox->Shown.clear();
        opened.Files.clear();
        TFormEditReading dialog(mInfo);
        dialog.ButtonShowPDF->click();
        if (c.Message.isEmpty()) {
            EXPECT_EQ(mBox->Shown, QStringList());
            EXPECT_EQ(opened.Files, QStringList{form});
        } else {
            ASSERT_EQ(mBox->Shown.size(), 1);
            EXPECT_TRUE(mBox->Shown.first().contains(c.Message)) << mBox->Shown.first().toStdString();
            EXPECT_EQ(opened.Files, QStringList());
        }
    }
    // The handler points at the local "opened", so it is removed before that object goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// The reading's tree node names the reading and shows it in its registered view.
TEST_F(FormEditReadingTest, TheReadingNodeShowsTheReadingInItsView) {
    // The record's item is a TReading whose code is set to 500, so the node's name and view come
    // from that reading.
    const std::unique_ptr<TZelTreeRecord> record = TZelTreeRecordReading::Class().Create();
    static_cast<TReading*>(record->ZelItem())->ReadingCode = 500;
    EXPECT_EQ(record->GetImageIndex(), 116);
    // The name joins estate, address, point, counter name and counter number with spaces.
    EXPECT_EQ(record->GetDisplayName(),
              QStringLiteral("%1 %2 %3 %4 %5")
                  .arg(mInfo.EstateName(), mInfo.EstateAddressName(), mInfo.ConsumptionPointName(), mInfo.CounterName(),
                       mInfo.Counter().CounterNumber));

    // Frames are registered before the record's frame class is looked up.
    RegisterReviewFrames();
    const TFrameZelEditClassInfo* frameClass = FindFrameZelEditClass(record->FrameZelEditClass());
    ASSERT_NE(frameClass, nullptr);
    std::unique_ptr<TFrameZelEdit> frame(frameClass->Create(nullptr));
    auto* view = dynamic_cast<TFrameZelEditReading*>(frame.get());
    ASSERT_NE(view, nullptr);
    view->SetZelTreeRecord(record.get());
    view->TransferFromRecord();
    EXPECT_EQ(view->LabelStatus->text(), QStringLiteral("Behöver godkännande"));
    // With the 1300 reading, the view shows a consumption of 300 without decimals and a deviation
    // of 1, that is 300 over the 300 of March 2023.
    EXPECT_EQ(view->ZelEditCurrentConsumption->text(), FormatNumber(300, 0));
    EXPECT_EQ(view->ZelEditDiff->text(), FormatDeviation(1));
    EXPECT_EQ(view->Chart->History().YearBefore[23], 300);
}
}  // namespace

#include "FormEditReadingTest.moc"
