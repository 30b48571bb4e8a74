/*
 * Lists the structure rows of the VersionInfo table. ReadDatabaseVersions runs the query and turns
 * each row into a name and a version text, and the dialog's showEvent refills its list from it on
 * every show, so the list matches the database at the moment the window opens.
 */
#include "Zel/Forms/FormZelDatabaseVersion.h"

#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Core/ZelFormat.h"
#include "Zel/Database/ZelDatabaseModule.h"
#include "Zel/Database/ZelQuery.h"
#include "Zel/Database/Upgrade/ZelDatabaseStructures.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

std::vector<std::pair<QString, QString>> ReadDatabaseVersions() {
    std::vector<std::pair<QString, QString>> versions;
    const std::unique_ptr<TZelQuery> query =
        OpenQuery(QStringLiteral("select VersionCode,Major,Minor from VersionInfo where VersionCode>=3"));
    // A failed open gives no query; the empty result leaves the list with only its headers.
    if (!query) return versions;
    for (; !query->EoF(); query->Next()) {
        const int code = query->DatabaseField(1)->AsInteger();
        // Known codes get their structure name; the range check guards the name lookup even though
        // the query already keeps codes below 3 out.
        const QString name = code >= 3 && code <= 38 ? DatabaseStructureName(code)
                                                     : QStringLiteral("Okänd databasstrukturkod: ") + QString::number(code);
        // Major 2 and Minor 1 become "2.1".
        versions.emplace_back(name, Format("%d.%d", query->DatabaseField(2)->AsInteger(),
                                           query->DatabaseField(3)->AsInteger()));
    }
    return versions;
}

TFormZelDatabaseVersion::TFormZelDatabaseVersion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelDatabaseVersion"));
    setWindowTitle(QStringLiteral("Databasversion"));
    setModal(true);
    ListViewDatabaseVersions = new QTreeWidget(this);
    ListViewDatabaseVersions->setObjectName(QStringLiteral("ListViewDatabaseVersions"));
    ListViewDatabaseVersions->setRootIsDecorated(false);
    ListViewDatabaseVersions->setHeaderLabels({QStringLiteral("Namn"), QStringLiteral("Version")});
    ListViewDatabaseVersions->header()->resizeSection(0, 150);
    QHBoxLayout* buttons = CreateCloseButton(this, QStringLiteral("Stäng"), ButtonClose);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListViewDatabaseVersions, 1);
    layout->addLayout(buttons);
    resize(277, 220);
}

void TFormZelDatabaseVersion::showEvent(QShowEvent* event) {
    ListViewDatabaseVersions->clear();
    for (const auto& [name, version] : ReadDatabaseVersions())
        new QTreeWidgetItem(ListViewDatabaseVersions, {name, version});
    // Centres on the owning top-level window the same way the About dialog does.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
