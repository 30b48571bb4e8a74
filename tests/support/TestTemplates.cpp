#include "tests/support/TestTemplates.h"

#include "LokraAdmin/Database/LokraDatabaseInstaller.h"
#include "LokraAdmin/Tools/lokra-db/PgSuperuser.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestLog.h"
#include "tests/support/TestRoles.h"

#include <QCryptographicHash>

#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {
const QString kPrefix = QStringLiteral("lokra_template_");

// Raised whenever the templates are made differently, so that older ones go.
constexpr int kRecipe = 1;

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(what.toStdString()); }

// What the templates are made of: the scripts, and the roles they are owned
// by and grant to (by identity: a role made anew is another role).
QString digest(TPgConnection& admin) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QString& part) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\n--\n"));
    };
    add(QString::number(kRecipe));
    add(TZelDatabaseInstaller::InstallationScript(QStringLiteral("ProductBaseLayer")));
    for (const TZelStructureStep& step : TLokraDatabaseInstaller::ProductStructureSteps()) {
        add(QStringLiteral("%1 %2 %3.%4").arg(step.Script).arg(step.StructureCode).arg(step.Major).arg(step.Minor));
        add(TZelDatabaseInstaller::UpgradeScript(step.Script));
    }
    add(TZelDatabaseInstaller::InstallationScript(QStringLiteral("Kvarn")));
    const QString roles = admin.Value(
        QStringLiteral("select string_agg(rolname || ':' || oid, ',' order by rolname) from pg_roles where rolname in "
                       "(%1, 'lokra', 'kvarn')")
            .arg(PgLiteral(TestLogins().SystemLogin)));
    if (roles.isEmpty()) fail(QStringLiteral("the roles of the templates: ") + admin.Error());
    add(roles);
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// On a thread of its own, so that the calling thread's back end stays as it is.
void installProduct(const QString& database) {
    QString error;
    std::thread([&] {
        try {
            const TTestBackEnd backEnd(ctODBCPrefetch);
            TTestLog log;
            SetZelLogErrors(&log);
            const TTestLogin owner = SystemTestLogin();
            if (!MakeDatabaseConnection(TestDSN(database), owner.Name, owner.Password) ||
                !TLokraDatabaseInstaller::InstallProductDatabase())
                error = QStringLiteral("failed. ") + log.Lines.join(u'\n');
            SetZelLogErrors(nullptr);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }).join();
    if (!error.isEmpty()) fail(QStringLiteral("installing the product template: ") + error);
}

void installKvarn(const QString& database) {
    TPgSuperuser superuser(database);
    if (!superuser.RunScript(TZelDatabaseInstaller::InstallationScript(QStringLiteral("Kvarn"))))
        fail(QStringLiteral("installing the back-office template: ") + superuser.Error());
}

// Every template but those of the digest `keep` (all when it is empty).
void dropTemplates(TPgSuperuser& admin, const QString& keep) {
    QString select = QStringLiteral("select datname from pg_database where starts_with(datname, %1)").arg(PgLiteral(kPrefix));
    if (!keep.isEmpty()) select += QStringLiteral(" and not starts_with(datname, %1)").arg(PgLiteral(kPrefix + keep));
    const std::optional<QList<QStringList>> templates = admin.Rows(select);
    if (!templates) fail(QStringLiteral("the templates: ") + admin.Error());
    for (const QStringList& row : *templates) {
        if (!admin.Exec(QStringLiteral("alter database %1 is_template false").arg(QuoteSQLIdentifier(row.first()))) ||
            !admin.DropDatabase(row.first()))
            fail(QStringLiteral("cannot drop the template ") + row.first() + QStringLiteral(": ") + admin.Error());
    }
}

// A superuser's session that holds the templates' lock until it ends: the
// other test programs wait for it.
std::unique_ptr<TPgSuperuser> lockedSession() {
    if (const QString& error = EnsureTestRoles(); !error.isEmpty()) fail(error);
    auto admin = std::make_unique<TPgSuperuser>();
    if (!admin->Exec(QStringLiteral("select pg_advisory_lock(hashtext('lokra test templates'))")))
        fail(QStringLiteral("no database server: ") + admin->Error());
    return admin;
}

// Installs the template unless a complete one is there: only a finished
// template is marked as one, so a half-made one (of a program that was
// killed) is made anew.
void ensureTemplate(TPgSuperuser& admin, const QString& name, void (*install)(const QString&)) {
    if (admin.Value(QStringLiteral("select datistemplate from pg_database where datname = ") + PgLiteral(name)) ==
        QLatin1String("t"))
        return;
    if (!admin.DropDatabase(name) || !admin.Exec(CreateDatabaseStatement(name, TestLogins().SystemLogin)))
        fail(QStringLiteral("cannot create the template ") + name + QStringLiteral(": ") + admin.Error());
    install(name);
    // No one connects to it any more: copying needs it alone.
    if (!admin.Exec(QStringLiteral("alter database %1 with is_template true allow_connections false")
                        .arg(QuoteSQLIdentifier(name))))
        fail(QStringLiteral("cannot mark the template ") + name + QStringLiteral(": ") + admin.Error());
}

TTestTemplates install() {
    const std::unique_ptr<TPgSuperuser> admin = lockedSession();
    const QString hash = digest(*admin);
    dropTemplates(*admin, hash);
    const TTestTemplates templates{kPrefix + hash + QStringLiteral("_product"), kPrefix + hash + QStringLiteral("_kvarn")};
    ensureTemplate(*admin, templates.Product, &installProduct);
    ensureTemplate(*admin, templates.Kvarn, &installKvarn);
    return templates;
}
}  // namespace

void RenewTestTemplates(const QString& build) {
    const QString marks = QStringLiteral("select coalesce(string_agg(shobj_description(oid, 'pg_database'), ',' order "
                                         "by datname), '') from pg_database where starts_with(datname, %1)")
                              .arg(PgLiteral(kPrefix));
    const QString mark = PgLiteral(build);
    {
        const std::unique_ptr<TPgSuperuser> admin = lockedSession();
        if (admin->Value(marks) == build + u',' + build) return;
        dropTemplates(*admin, QString());
    }
    const TTestTemplates& templates = InstalledTestTemplates();
    const std::unique_ptr<TPgSuperuser> admin = lockedSession();
    for (const QString& name : {templates.Kvarn, templates.Product})
        if (!admin->Exec(QStringLiteral("comment on database %1 is %2").arg(QuoteSQLIdentifier(name), mark)))
            fail(QStringLiteral("cannot mark the template ") + name + QStringLiteral(": ") + admin->Error());
}

const TTestTemplates& InstalledTestTemplates() {
    static const TTestTemplates templates = install();
    return templates;
}
