#include "LokraAdmin/TreeRecord/ZelTreeRecordOrganizationCounterReaderLokraAdmin.h"

#include "LokraAdmin/Services/WebServiceLokra.h"
#include "LokraAdmin/TreeRecord/ZelTreeRecordZelRouteLokraAdmin.h"
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelMessages.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcCounterReader, "lokra.tree.counterreader")
}  // namespace

void TZelTreeRecordOrganizationCounterReaderLokraAdmin::Configure() {
    TZelTreeRecordOrganizationCounterReader::Configure();
    mUsesAlternateDatabaseConnection = true;
    AddChildClass(TZelTreeRecordZelRouteLokraAdmin::Class(), QStringLiteral(" and k.OrganizationCode=%d"));
}

void TZelTreeRecordOrganizationCounterReaderLokraAdmin::ConfigureLoaded() {
    TZelTreeRecordOrganizationCounterReader::ConfigureLoaded();
    mNoSecurity = true;
}

void TZelTreeRecordOrganizationCounterReaderLokraAdmin::AddChildren() {
    try {
        GetLokraWebService(false)->LokraGetRoutes(0, PrimaryKey());
    } catch (const EZelError& e) {
        // Said here, once: a failure thrown out of the expansion would be met
        // again at every later layout of the tree. The node stays empty.
        qCWarning(lcCounterReader) << "LokraGetRoutes failed:" << e.Message();
        ShowMessageDialog(e.Message());
        return;
    }
    TZelTreeRecordOrganizationCounterReader::AddChildren();
}
