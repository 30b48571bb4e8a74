/*
 * Builds the About dialog once in the constructor and fills it on every show. showEvent reads the
 * program name, window icon, file version and build date, so the dialog shows them as they are
 * each time it opens. The supplier constants fill the update link and the developer box, and the
 * link opens in the system browser. The database-version button opens that window modally from
 * inside this one, and mHideDatabaseVersion, read in showEvent, can hide the button.
 */
#include "Zel/Forms/FormZelAbout.h"

#include "Zel/Forms/FormZelDatabaseVersion.h"
#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelDialogButtons.h"
#include "Zel/Forms/ZelProcessWindow.h"
#include "Zel/Forms/ZelZoom.h"
#include "Zel/Core/ZelFileVersion.h"
#include "Zel/Core/ZelProgram.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kSupplierURL = QStringLiteral("https://www.zel.example");
const QString kSupplierCompany = QStringLiteral("Zel Programutveckling AB");
const QString kSupplierMail = QStringLiteral("support@zel.example");
const QString kCopyright = QStringLiteral("Copyright © Zel Programutveckling AB");

// Gives each label an object name matching its member, as the other widgets here get by hand; the
// parent passed in owns the new label.
QLabel* label(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
}  // namespace

TFormZelAbout::TFormZelAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZelAbout"));
    setModal(true);
    LabelProgramName = label(this, "LabelProgramName");
    LabelProgramName->setAlignment(Qt::AlignCenter);
    QFont big = LabelProgramName->font();
    big.setPixelSize(24);
    big.setBold(true);
    LabelProgramName->setFont(big);
    ImageIcon = label(this, "ImageIcon");
    ImageIcon->setAlignment(Qt::AlignCenter);
    // The minimum size matches the 128-pixel icon that showEvent places here, so the layout keeps
    // room for it before the first show.
    ImageIcon->setMinimumSize(128, 128);
    LabelVersionCaption = label(this, "LabelVersionCaption", QStringLiteral("Version"));
    LabelVersion = label(this, "LabelVersion");
    LabelDateCaption = label(this, "LabelDateCaption", QStringLiteral("Datum"));
    LabelDate = label(this, "LabelDate");
    LabelCopyright = label(this, "LabelCopyright", kCopyright);
    LabelCopyright->setAlignment(Qt::AlignCenter);

    GroupBoxUpdates = new QGroupBox(QStringLiteral("Uppdateringar"), this);
    GroupBoxUpdates->setObjectName(QStringLiteral("GroupBoxUpdates"));
    SpeedButtonUpdatesURL = new QToolButton(GroupBoxUpdates);
    SpeedButtonUpdatesURL->setObjectName(QStringLiteral("SpeedButtonUpdatesURL"));
    SpeedButtonUpdatesURL->setText(kSupplierURL);
    SpeedButtonUpdatesURL->setAutoRaise(true);
    SpeedButtonUpdatesURL->setCursor(Qt::PointingHandCursor);
    // The button's own text is the address opened, so kSupplierURL sets both what is shown and
    // where the click goes.
    ConnectZelCommand(SpeedButtonUpdatesURL, &QToolButton::clicked, this,
                      [this] { QDesktopServices::openUrl(QUrl(SpeedButtonUpdatesURL->text())); });
    (new QVBoxLayout(GroupBoxUpdates))->addWidget(SpeedButtonUpdatesURL);

    GroupBoxDeveloper = new QGroupBox(QStringLiteral("Programutveckling"), this);
    GroupBoxDeveloper->setObjectName(QStringLiteral("GroupBoxDeveloper"));
    auto* developer = new QVBoxLayout(GroupBoxDeveloper);
    developer->addWidget(label(GroupBoxDeveloper, "LabelCompany", kSupplierCompany));
    developer->addWidget(label(GroupBoxDeveloper, "LabelMail", kSupplierMail));

    ButtonDatabaseVersion = new QPushButton(QStringLiteral("Databasversion..."), this);
    ButtonDatabaseVersion->setObjectName(QStringLiteral("ButtonDatabaseVersion"));
    ButtonDatabaseVersion->setAutoDefault(false);
    ConnectZelCommand(ButtonDatabaseVersion, &QPushButton::clicked, this, [this] {
        // The database-version window comes from ProcessWindow with a callback that scales it to
        // the zoom level, and exec keeps this About dialog waiting until that window closes.
        TFormZelDatabaseVersion& form = ProcessWindow<TFormZelDatabaseVersion>(
            [](TFormZelDatabaseVersion& window) { ScaleWidgetToZoomLevel(&window); });
        form.exec();
    });

    auto* facts = new QGridLayout;
    facts->addWidget(LabelVersionCaption, 0, 0);
    facts->addWidget(LabelVersion, 0, 1);
    facts->addWidget(LabelDateCaption, 1, 0);
    facts->addWidget(LabelDate, 1, 1);
    facts->setColumnStretch(1, 1);

    // CreateCloseButton returns the row holding the new OK button and stores that button in
    // ButtonOK; the database-version button is then put first with a stretch after it, which
    // pushes OK to the right edge.
    QHBoxLayout* buttons = CreateCloseButton(this, QStringLiteral("OK"), ButtonOK);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    buttons->insertWidget(0, ButtonDatabaseVersion);
    buttons->insertStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelProgramName);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ImageIcon);
    auto* right = new QVBoxLayout;
    right->addLayout(facts);
    right->addWidget(GroupBoxUpdates);
    right->addWidget(GroupBoxDeveloper);
    right->addStretch();
    middle->addLayout(right, 1);
    layout->addLayout(middle, 1);
    layout->addWidget(LabelCopyright);
    layout->addLayout(buttons);
    resize(521, 421);
}

QString TFormZelAbout::ProgramDateText(const QString& isoDate) {
    const QDate date = QDate::fromString(isoDate, Qt::ISODate);
    // QLocale() is the default locale, so the date follows the user's format at the time of each
    // call.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QStringLiteral("Hittar inget datum");
}

void TFormZelAbout::showEvent(QShowEvent* event) {
    const QString name = GetProgramName();
    setWindowTitle(QStringLiteral("Om ") + name);
    LabelProgramName->setText(name);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    // pixmap returns an image no larger than 128 by 128, and scaling with kept aspect ratio fills
    // the square without distortion when the icon has only smaller sizes.
    ImageIcon->setPixmap(icon.pixmap(128, 128).scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    LabelVersion->setText(GetFileVersionText());
    LabelDate->setText(ProgramDateText(GetProgramBuildDate()));
    ButtonDatabaseVersion->setVisible(!mHideDatabaseVersion);
    // Centres the dialog over the parent's top-level window: a main window centred at (500, 400)
    // and a dialog rectangle centred at (260, 210) put the dialog's corner at (240, 190); without
    // a parent the window system places it.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
