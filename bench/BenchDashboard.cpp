// bench-dashboard [SCALE]: the welcome dashboard listing every reading of the
// demo data set (scale 50: about 11,000 readings; 450: about 100,000),
// measured in one run against TReadingInfoLoader alone on the same codes: the
// statements of one reload and the time ratio; then sorting by a column and a
// new warning level, which must read nothing; and the peak resident memory
// of one reload from an empty list; and what the reading checks cost: the
// loader without the facts they read, and evaluating them for every reading.
// Needs the private server (scripts/dev-db start; eval "$(scripts/dev-db env)").
#include "LokraAdmin/Records/ReadingStatus.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReadingListModel.h"
#include "LokraAdmin/Review/ReadingChecks.h"
#include "LokraAdmin/Review/ReadingInfoLoader.h"
#include "Zel/Records/Energy/ConsumptionPointTypes.h"
#include "bench/BenchSupport.h"
#include "tests/support/ReviewDemoData.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>

#include <cstdio>

#include <malloc.h>

namespace {

// Starts the peak resident memory afresh from the present (Linux: 5 to clear_refs).
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The process's peak resident memory in MB (VmHWM).
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(status.readAll());
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : -1;
}

void listEveryStatus(TFrameZelEditWelcomeLokraAdmin& frame) {
    for (int code = rsSaved; code <= rsPenFormCounterChange; ++code)
        frame.SetStatusChecked(code, true);
    frame.SetStatusChecked(rsDeliveryUnconfirmed, true);
}
}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int scale = argc > 1 ? std::atoi(argv[1]) : 50;
    try {
        TReviewTestDatabases databases;
        FillAnalysedReviewDemoData(databases, scale);
        LoadConsumptionLists();
        TCountingBackEnd& backEnd = databases.BackEnd();

        TFrameZelEditWelcomeLokraAdmin frame;
        frame.resize(1250, 800);
        listEveryStatus(frame);
        QList<int> codes = ReadingListCodes(frame.CheckedStatuses(), -1);
        std::printf("scale %d: %lld readings listed\n", scale, static_cast<long long>(codes.size()));

        // A long list is measured once: each run takes a minute.
        const int runs = codes.size() > 50000 ? 1 : 3;
        double dashboard = 1e300, loader = 1e300, loaderWithoutChecks = 1e300, evaluating = 1e300;
        int statements = 0;
        const TReadingCheckRules rules = ReadingCheckRulesFromSettings(kDefaultWarningLevelPercent);
        for (int run = 0; run < runs; ++run) {
            loaderWithoutChecks =
                std::min(loaderWithoutChecks,
                         BestOf(1, [&] { auto skipped = TReadingInfoLoader::Load(codes, TCheckFacts::Skip); }));
            const auto loaded = TReadingInfoLoader::Load(codes);
            int flagged = 0;
            evaluating = std::min(evaluating, BestOf(1, [&] {
                                      flagged = 0;
                                      for (const auto& info : loaded)
                                          flagged += info->Checks(rules).Any() ? 1 : 0;
                                  }));
            if (run == 0) std::printf("flagged by the checks: %d\n", flagged);
            loader = std::min(loader, BestOf(1, [&] {
                                  auto infos = TReadingInfoLoader::Load(codes);
                                  std::vector<TReadingListRow> rows;
                                  rows.reserve(infos.size());
                                  for (const auto& info : infos)
                                      rows.push_back(TReadingListRow::From(*info, rules));
                              }));
            backEnd.ResetStatements();
            dashboard = std::min(dashboard, BestOf(1, [&] { frame.ReloadReadings(); }));
            statements = backEnd.Statements();
        }
        std::printf("statements of one reload: %d (at most 12)\n", statements);
        std::printf("dashboard reload %.1f ms, loader alone %.1f ms, ratio %.2f (at most 1.2)\n", dashboard, loader,
                    dashboard / loader);

        backEnd.ResetStatements();
        frame.ListViewReadings->sortByColumn(TReadingListModel::cDeviation, Qt::DescendingOrder);
        frame.ZelEditWarnLevel->setText(QStringLiteral("35"));
        const double checks = std::max(0.0, loader - loaderWithoutChecks) + evaluating;
        std::printf(
            "reading checks: loader without their facts %.1f ms, evaluating them %.1f ms; their share of the "
            "reload %.0f %%\n",
            loaderWithoutChecks, evaluating, 100 * checks / dashboard);

        std::printf("statements of a sort and a new warning level: %d (none)\n", backEnd.Statements());

        // The peak of a reload alone: the loader's run above holds every reading's records at once.
        for (int code : frame.CheckedStatuses())
            frame.SetStatusChecked(code, false);
        frame.ReloadReadings();
        listEveryStatus(frame);
        malloc_trim(0);  // what the loader's run freed goes back to the system first
        resetPeak();
        frame.ReloadReadings();
        std::printf("peak resident memory of a reload: %.0f MB with %d readings listed (under 300 for 100,000)\n",
                    peakMegabytes(), frame.Model().rowCount());
        FreeConsumptionLists();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-dashboard: %s\n", e.what());
        return 1;
    }
    return 0;
}
