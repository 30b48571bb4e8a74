// Run by CTest before the database tests of every run: keeps the templates
// when this very program (the same installer, scripts and fixtures linked
// in) made them, and else installs them anew.
#include "tests/support/TestTemplates.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstdio>
#include <stdexcept>

int main() {
    QFile self(QStringLiteral("/proc/self/exe"));
    QCryptographicHash build(QCryptographicHash::Sha256);
    if (!self.open(QIODevice::ReadOnly) || !build.addData(&self)) {
        std::fprintf(stderr, "cannot read this program\n");
        return 1;
    }
    try {
        RenewTestTemplates(QString::fromLatin1(build.result().toHex()));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
