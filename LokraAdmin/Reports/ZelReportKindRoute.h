#pragma once
// The route report ("Rutt", in the print dialog "Mätare i rutten"): the
// walking list of a route, every consumption point in walking order with
// its estate and address, under the route's name and comment. Offered on
// route nodes; the subject's record is the route (TZelRoute). Portrait.
#include "Zel/Report/ZelReportKind.h"

class TZelRoute;

class TZelReportKindRoute : public TZelReportKind {
    ZEL_REPORT_KIND_CLASS(TZelReportKindRoute)
public:
    // The subject's record is a route.
    bool ValidReport() override { return route() != nullptr; }
    void PrintReport() override;

protected:
    void ConfigureReportKind() override;

private:
    const TZelRoute* route() const;
};
