// Expanding a tree node with 5,000 children: the statements it takes and its
// time against fetching the same rows with the same SQL through raw libpq,
// measured in one run, on the default (ODBC) back end and on the libpq one. Needs the private server (scripts/dev-db start; eval
// "$(scripts/dev-db env)").
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Database/ZelDatabaseBackEnds.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Forms/ZelTreeModel.h"
#include "Zel/Login/ZelUserInfo.h"
#include "Zel/Records/CurrentUserID.h"
#include "bench/BenchSupport.h"
#include "tests/Zel/TreeRecord/TestTreeRecords.h"
#include "tests/support/CountingBackEnd.h"
#include "tests/support/ProductTestDatabases.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
constexpr int children = 5000;
}  // namespace

// bench-tree [RUNS]: each side's best of RUNS runs (3; more to profile).
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    TProductTestDatabases databases(QStringLiteral("benchtree"));
    databases.Execute(QStringLiteral(
        "insert into ZelUser (ZelUserID, LoginName, FirstName, LastName) values (5, 'anna', 'Anna', 'Ek');"
        "insert into ZelRoute (ZelRouteCode, OrganizationCode, DefaultRoute, Name) "
        "select g, 7, 0, 'Rutt ' || g from generate_series(1, %1) g; analyze ZelRoute;")
                          .arg(children));
    auto backEnd = std::make_shared<TCountingBackEnd>();
    const TInstallationParameters& parameters = InstallationParameters();
    if (!UseZelDatabase(backEnd) ||
        !MakeDatabaseConnection(databases.DSN(), parameters.DatabaseLogin, parameters.DatabasePassword) ||
        !MakeAlternateDatabaseConnection(databases.KvarnDSN(), parameters.KvarnLogin, parameters.KvarnPassword))
        throw std::runtime_error("cannot connect through ODBC");
    SetCurrentUserID(5);
    TTestRoutesNode::sOrganizationCode = 7;
    TTestRoutesNode::sWithFixedNode = false;

    // The statements of one expansion, and the SQL the baseline runs.
    int statements = 0;
    QString sql;
    {
        TZelTreeModel model;
        model.SetRoot(TTestTreeRoot::Class());
        const QModelIndex routes = model.index(0, 0);
        sql = model.RecordOf(routes)->GetChildrenSQL(true);
        backEnd->ResetStatements();
        model.FetchChildren(routes);
        statements = backEnd->Statements();
        if (model.rowCount(routes) != children) throw std::runtime_error("the node has the wrong number of children");
    }

    // The expansion in a fresh model; the models are freed after the timing.
    std::vector<std::unique_ptr<TZelTreeModel>> expanded;
    const auto expand = [&] {
        auto model = std::make_unique<TZelTreeModel>();
        model->SetRoot(TTestTreeRoot::Class());
        model->FetchChildren(model->index(0, 0));
        expanded.push_back(std::move(model));
    };
    // The record layer alone (the node's own fetch, no item model): what the model adds is the difference.
    std::vector<std::unique_ptr<TZelTreeRecord>> roots;
    const auto records = [&] {
        auto root = TTestTreeRoot::Class().CreateRoot(nullptr);
        root->ChildNode(0)->Expand();
        roots.push_back(std::move(root));
    };
    qint64 characters = 0;
    // The back end alone: the statement and every value read, no records.
    const auto query = [&] {
        TZelQuery rows;
        if (!rows.ExecuteSQL(sql)) throw std::runtime_error("the statement failed");
        const int columns = rows.NumberOfFields();
        for (; !rows.EoF(); rows.Next())
            for (int column = 1; column <= columns; ++column) characters += rows.DatabaseFieldRef(column).AsString().size();
    };
    TLibpq libpq(databases.Product());
    const auto raw = [&] {
        PGresult* result = PQexec(libpq.Conn(), sql.toUtf8().constData());
        if (PQresultStatus(result) != PGRES_TUPLES_OK) throw std::runtime_error(PQerrorMessage(libpq.Conn()));
        const int rows = PQntuples(result);
        const int columns = PQnfields(result);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                characters += QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column)).size();
        PQclear(result);
        if (rows != children) throw std::runtime_error("libpq fetched the wrong number of rows");
    };
    // The sides take turns, so that all meet the same load of the machine.
    const std::vector<TTiming> odbc = BestInTurns(runs, {expand, records, query, raw});
    expanded.clear();
    roots.clear();
    std::printf("expand %d children: %d statements (at most 3), ours %.1f ms (tree records alone %.1f ms, the "
                "statement and its values through the back end %.1f ms), libpq %.1f ms, ratio %.2f (at most 1.5)\n",
                children, statements, odbc[0].Wall, odbc[1].Wall, odbc[2].Wall, odbc[3].Wall,
                odbc[0].Wall / odbc[3].Wall);

    // The same expansion on the program's libpq back end (/ado): the driver's share left out.
    const std::shared_ptr<TZelDatabase> native = CreateZelDatabaseBackEnd(ctADO);
    native->Init();
    {
        TZelDatabaseScope use(native);
        if (!MakeDatabaseConnection(LibpqDataSource(databases.Product()), parameters.DatabaseLogin,
                                    parameters.DatabasePassword))
            throw std::runtime_error("the libpq back end cannot connect");
        const std::vector<TTiming> direct = BestInTurns(runs, {expand, raw});
        expanded.clear();
        std::printf("on the libpq back end: ours %.1f ms, libpq %.1f ms, ratio %.2f\n", direct[0].Wall,
                    direct[1].Wall, direct[0].Wall / direct[1].Wall);
        CloseDatabaseConnection();
    }
    native->Finish();
    CloseAlternateDatabaseConnection();
    FreeZelDatabase();
    return characters > 0 ? 0 : 1;
}
