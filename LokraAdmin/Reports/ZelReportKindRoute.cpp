/*
 * Prints one route: its name as a header and its comment, then a three-column table. The table
 * holds the estate, address and consumption point of each entry LoadRouteConsumptionPointNames
 * returns for the route code, in that order. ValidReport and PrintReport both rely on route(), so
 * a subject that is not a TZelRoute prints nothing.
 */
#include "LokraAdmin/Reports/ZelReportKindRoute.h"

#include "LokraAdmin/Reports/RouteConsumptionPointNames.h"
#include "Zel/Records/DatabaseZelRoute.h"
#include "Zel/Report/ZelReportDevice.h"
#include "Zel/Report/ZelReportTable.h"

void TZelReportKindRoute::ConfigureReportKind() {
    mReportName = QStringLiteral("Rutt");
    mReportTypeName = QStringLiteral("Mätare i rutten");
}

const TZelRoute* TZelReportKindRoute::route() const { return dynamic_cast<const TZelRoute*>(Subject().Item); }

void TZelReportKindRoute::PrintReport() {
    const TZelRoute* r = route();
    TZelReportDevice* device = ZelReportDevice();
    if (!r || !device) return;
    device->NewLine();
    device->AddHeader(r->Name, QStringLiteral("Arial"), 14, false, true, 1);
    device->NewLine();
    device->FlushStringBuffer(QStringLiteral("Arial"), 10, false, false);
    device->AddText(r->Comment);
    device->NewLine();
    device->NewLine();

    TZelReportTable table;
    const QString titles[] = {QStringLiteral("Fastighet"), QStringLiteral("Adress"),
                              QStringLiteral("Förbrukningspunkt")};
    for (int c = 0; c < 3; ++c) table.SetIndexStringValues(0, c, 3, titles[c]);
    int line = 0;
    // Unlike the pen form and the reading list, these names do not go through PaperText, so they
    // print whole on paper too.
    for (const TRouteConsumptionPointNames& point : LoadRouteConsumptionPointNames(r->ZelRouteCode)) {
        table.SetIndexStringValues(line, 0, 0, point.EstateDisplayName);
        table.SetIndexStringValues(line, 1, 0, point.AddressDisplayName);
        table.SetIndexStringValues(line, 2, 0, point.ConsumptionPointDisplayName);
        ++line;
    }
    // Alignment is forced once for the whole table here, instead of being set cell by cell as the
    // other reports do.
    table.SetForceLeftAlignment(true);
    table.SetCompactTable(true);
    table.SetFitToPageWidth(true);
    WriteTable(table);
    device->NewLine();
}
