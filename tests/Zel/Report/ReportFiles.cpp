/*
 * Helpers for report tests to inspect their output. They run the poppler tools on a PDF to get its
 * laid-out text or its page count. They also compare bytes with a golden file, or rewrite that
 * file when LOKRA_UPDATE_GOLDEN is 1.
 */
#include "tests/Zel/Report/ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to 60 seconds. A timeout or a nonzero exit adds a non-fatal test failure and
    // returns empty output, so callers get empty text or a page count of -1.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed (poppler-utils installed?)";
        return {};
    }
    return process.readAllStandardOutput();
}
}  // namespace

QString PdfText(const QString& pdfFile) {
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")}));
}

int PdfPages(const QString& pdfFile) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdfFile}));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void ExpectGolden(const QString& goldenDir, const QString& name, const QByteArray& actual) {
    const QString path = QDir(goldenDir).filePath(name);
    QFile file(path);
    // With the variable set to 1 the file is overwritten with the actual bytes and nothing is
    // compared, so the test passes while it rewrites.
    if (qEnvironmentVariableIntValue("LOKRA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(actual);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "golden file " << path.toStdString();
    EXPECT_EQ(file.readAll(), actual) << "golden file " << path.toStdString();
}
