// lokra-review: the welcome dashboard alone in a plain window, on the data
// sources the program uses ("Lokra" and "Kvarn", or the two given), logged in
// with the installation file's logins. For looking at the review on demo
// data without the program's tree:
//   lokra-review [PRODUCT_DSN KVARN_DSN] [--user ID] [--edit READINGCODE]
#include "LokraAdmin/Review/Forms/FormEditReading.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "LokraAdmin/Review/ReadingInfo.h"
#include "Zel/Core/InstallationParameters.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Records/CurrentUserID.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

namespace {
// This thread's back end with both connections for the life of the window.
class TConnections {
public:
    TConnections(const QString& product, const QString& kvarn) {
        if (!CreateZelDatabase(GetDatabaseConnectionType())) return;
        const TInstallationParameters& p = InstallationParameters();
        mProduct = MakeDatabaseConnection(product, p.DatabaseLogin, p.DatabasePassword);
        mKvarn = mProduct && MakeAlternateDatabaseConnection(kvarn, p.KvarnLogin, p.KvarnPassword);
    }
    ~TConnections() {
        if (mKvarn) CloseAlternateDatabaseConnection();
        if (mProduct) CloseDatabaseConnection();
        FreeZelDatabase();
    }
    TConnections(const TConnections&) = delete;
    TConnections& operator=(const TConnections&) = delete;
    bool Connected() const { return mProduct && mKvarn; }

private:
    bool mProduct = false;
    bool mKvarn = false;
};
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LokraAdmin"));
    SetZelProgramLocale();
    QCommandLineParser parser;
    QApplication::setApplicationVersion(GetProgramVersion());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("dsn"), QStringLiteral("product and back-office data sources"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("the user id the locks carry"), QStringLiteral("ID"), QStringLiteral("1"));
    const QCommandLineOption edit(QStringLiteral("edit"), QStringLiteral("open the edit dialog of a reading"), QStringLiteral("CODE"));
    parser.addOptions({user, edit});
    parser.process(application);
    const QStringList dsns = parser.positionalArguments();
    const TConnections connections(dsns.value(0, QStringLiteral("Lokra")), dsns.value(1, QStringLiteral("Kvarn")));
    if (!connections.Connected()) {
        std::fprintf(stderr, "lokra-review: cannot connect to the data sources\n");
        return 1;
    }
    SetCurrentUserID(parser.value(user).toInt());
    ZelSession().SetAllObjectsVisible(true);
    InstallMessageBox();

    TFrameZelEditWelcomeLokraAdmin frame;
    frame.setWindowTitle(frame.Caption());
    frame.resize(1250, 800);
    frame.show();
    frame.TransferFromRecord();
    TReadingInfo info;
    if (parser.isSet(edit)) {
        info.SetReadingCode(parser.value(edit).toInt());
        QTimer::singleShot(0, &frame, [&] { TFormEditReading::EditReading(info, &frame); });
    }
    return application.exec();
}
