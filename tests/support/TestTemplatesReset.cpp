// Run by CTest before the database tests of every run: the templates of the
// last run go, so that this run's programs install them with this build's
// installer.
#include "tests/support/TestTemplates.h"

#include <cstdio>
#include <stdexcept>

int main() {
    try {
        DropTestTemplates();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
