#pragma once
// LokraAdmin's upgrade window: the project "Lokra" with this program, the
// mobile web service, the handheld software and (when it runs on this
// computer) the pen-form service.
#include "Zel/Forms/FormZelDistBrowse.h"

class TFormZelDistBrowseLokraAdmin : public TFormZelDistBrowse {
    Q_OBJECT
public:
    using TFormZelDistBrowse::TFormZelDistBrowse;

    // "1.0.0" unless the mobile web service's interface is newer than 3.
    static QString GetLokraVersion();
    static QString GetLokraWebServiceVersion();

protected:
    void InitProgramInfos() override;
    void UpgradeProgram(const TProgramInfo& programInfo) override;

private:
    void addPenFormServiceRow();
};
