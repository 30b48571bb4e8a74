// A second administrator for the lock tests: edits a route as another user
// and keeps the edit form open until told.
//   edit USER ROUTE DSN   prints "editing" once the form is open, then reads
//                         a line: "ok" saves, anything else cancels
#include "ScriptedEditForm.h"
#include "TestTreeRecords.h"
#include "TreeRecordFixture.h"

#include "Zel/Records/CurrentUserID.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 5 || std::string(argv[1]) != "edit") return 1;
    if (!ConnectTreeRecordHelper(QString::fromLocal8Bit(argv[4]))) return 2;
    SetCurrentUserID(std::atoi(argv[2]));
    auto route = LoadRouteNode(std::atoi(argv[3]));
    if (!route) return 3;
    TScriptedEditFormScope form;
    form->Answer = [&](const TZelAutoEditPtr& edit) {
        std::printf("editing\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return line == "ok" && form->Ok(edit, {});
    };
    return route->Edit(false) ? 0 : 4;
}
