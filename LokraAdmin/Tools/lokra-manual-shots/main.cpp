// lokra-manual-shots OUTDIR [SWITCH...]: the screenshots of the user manual,
// taken from the real windows of LokraAdmin on the demo databases (started
// by scripts/manual-screenshots, which passes the data sources and the
// simulator's address as for scripts/run-demo). Each window is opened as a
// user would open it and saved as OUTDIR/<name>.png.
#include "LokraAdmin/App/FormZelMainLokraAdmin.h"
#include "LokraAdmin/App/FormZelSettingsLokraAdmin.h"
#include "LokraAdmin/Manual/LokraManual.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "LokraAdmin/Review/Forms/ReadingListModel.h"
#include "Zel/Core/ZelCommandLine.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSecretStore.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Forms/DataModuleZelTreeViewAction.h"
#include "Zel/Forms/FormZelMessageBox.h"
#include "Zel/Forms/FrameZelEditZelRoute.h"
#include "Zel/Forms/FrameZelMain.h"
#include "Zel/Forms/FrameZelTree.h"
#include "Zel/Forms/ZelHelp.h"
#include "Zel/Forms/ZelUserInterface.h"
#include "Zel/Records/ZelSettingsDatabaseRegistry.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>

namespace {
QDir gOut;
int gFailures = 0;

void settle(int milliseconds = 300) {
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool waitFor(const std::function<bool()>& condition, int milliseconds = 20000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

void save(QWidget* widget, const QString& name) {
    settle();
    const QString file = gOut.filePath(name + QStringLiteral(".png"));
    if (widget && widget->grab().save(file)) {
        std::printf("%s\n", qPrintable(file));
    } else {
        std::fprintf(stderr, "lokra-manual-shots: no picture of %s\n", qPrintable(name));
        ++gFailures;
    }
}

// open shows a modal dialog and waits in it: once it is up it is pictured,
// whileOpen may act on it, then it is closed.
void grabModal(const QString& name, const std::function<void()>& open,
               const std::function<void(QDialog&)>& whileOpen = {}) {
    QWidget* before = QApplication::activeModalWidget();
    bool pictured = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QDialog* dialog = nullptr;
        waitFor([&] {
            dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return dialog && dialog != before && dialog->isVisible();
        });
        if (!dialog || dialog == before) return;
        save(dialog, name);
        pictured = true;
        if (whileOpen) whileOpen(*dialog);
        dialog->reject();
    });
    timer.start(0);
    open();
    // A command that opened no dialog returns at once, before the timer.
    timer.stop();
    if (!pictured) {
        std::fprintf(stderr, "lokra-manual-shots: %s did not open\n", qPrintable(name));
        ++gFailures;
    }
}

// Selects the nodes below parent, depth first and expanding them, until
// found() holds for the selected one.
bool selectInTree(QTreeView& tree, const QModelIndex& parent, int depth, const std::function<bool()>& found) {
    QAbstractItemModel* model = tree.model();
    tree.expand(parent);
    if (model->canFetchMore(parent)) model->fetchMore(parent);
    waitFor([&] { return model->rowCount(parent) > 0; }, 5000);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        tree.setCurrentIndex(child);
        tree.scrollTo(child);
        if (waitFor(found, 1500)) return true;
        if (depth > 1 && selectInTree(tree, child, depth - 1, found)) return true;
    }
    return false;
}

// The top-level node of the tree whose text is name.
QModelIndex topNode(QTreeView& tree, const QString& name) {
    QAbstractItemModel* model = tree.model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == name) return model->index(row, 0);
    return QModelIndex();
}

// The pen-form service's configuration as a package leaves it, in a folder of
// this run, so that its window shows the settings rather than their absence.
void examplePenFormConfiguration(const QTemporaryDir& folder) {
    QFile conf(folder.filePath(QStringLiteral("penform.conf")));
    conf.open(QIODevice::WriteOnly);
    conf.write(
        "[Job0]\nServiceUserName=lokra-penform\nMailServer=imap.kommun.se\nMailUserName=pennblanketter\n"
        "MailFullName=Pennblanketter\nMailAddress=pennblanketter@kommun.se\n");
    QFile secret(folder.filePath(QStringLiteral("penform-mail.secret")));
    secret.open(QIODevice::WriteOnly);
    qputenv("LOKRA_SETTING_LokraPenFormServiceConfigFolder", QFile::encodeName(folder.path()));
}
}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: lokra-manual-shots OUTDIR [SWITCH...]\n");
        return 2;
    }
    gOut = QDir(QString::fromLocal8Bit(argv[1]));
    QStringList switches;
    for (int i = 2; i < argc; ++i)
        switches << QString::fromLocal8Bit(argv[i]);
    InitCommandLine(switches);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(GetCompanyName());
    QCoreApplication::setApplicationName(GetProgramName());
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    // The settings of this run only: the user's stay as they are.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, settings.path());
    const QTemporaryDir penForm;
    examplePenFormConfiguration(penForm);
    SetZelSecretStore(std::make_shared<TZelMemorySecretStore>());
    InstallZelUserInterface();
    InstallZelSettingsDatabaseRegistry();
    InstallZelHelp(LokraManualFolder());
    // A message would wait for an answer nobody gives: it is printed instead.
    TFormZelMessageBox::SetAnswerHook([](TFormZelMessageBox& box) {
        std::fprintf(stderr, "lokra-manual-shots: message: %s\n", qPrintable(box.LabelMessage->text()));
        return mrCancel;
    });

    int result = 0;
    {
        TFormZelMainLokraAdmin form;
        form.show();
        TFrameZelMain* frame = form.FrameZelMain();
        TFrameZelEditWelcomeLokraAdmin* dashboard = nullptr;
        if (!frame || !frame->CompleteStartOK() || !waitFor([&] {
                return (dashboard = form.findChild<TFrameZelEditWelcomeLokraAdmin*>()) && dashboard->isVisible() &&
                       dashboard->Model().rowCount() > 0;
            })) {
            std::fprintf(stderr, "lokra-manual-shots: LokraAdmin did not start on the demo data\n");
            return 1;
        }
        form.resize(1200, 780);
        save(&form, QStringLiteral("huvudfonster"));

        dashboard->SelectReadings({dashboard->Model().Row(0).ReadingCode});
        grabModal(QStringLiteral("avlasning"), [&] { dashboard->ActionReadingEdit->trigger(); });
        grabModal(QStringLiteral("utskrift"), [&] { frame->TreeViewActions()->ActionFilePrint->trigger(); });
        grabModal(
            QStringLiteral("installningar"), [&] { frame->ActionToolsSettings->trigger(); },
            [](QDialog& settingsForm) {
                auto* button = settingsForm.findChild<QPushButton*>(QStringLiteral("ButtonPenFormServiceSettings"));
                grabModal(QStringLiteral("pennservice"), [button] { button->click(); });
            });

        // A route of a counter reader, in the view beside the tree.
        QTreeView& tree = *frame->Tree()->TreeViewMain;
        const auto routeShown = [&] {
            auto* route = form.findChild<TFrameZelEditZelRoute*>();
            return route && route->isVisible();
        };
        save(selectInTree(tree, topNode(tree, QStringLiteral("Avläsare")), 2, routeShown) ? &form : nullptr,
             QStringLiteral("rutt"));
        // The rights dialog of the first node under "Säkerhet" that has rights.
        QAction* rights = frame->TreeViewActions()->ActionFileSecurity;
        if (selectInTree(tree, topNode(tree, QStringLiteral("Säkerhet")), 2, [&] { return rights->isEnabled(); }))
            grabModal(QStringLiteral("rattigheter"), [&] { rights->trigger(); });
        else save(nullptr, QStringLiteral("rattigheter"));
        result = gFailures == 0 ? 0 : 1;
    }
    FreeGlobalSettings();
    return result;
}
