/*
 * Builds the toolbar row from left to right: nine command buttons made by one helper, then the
 * hidden Start and Debug buttons, a stretch, and the hidden quick-search panel at the far right.
 * Pressing Return in the search box passes its text to the method given to SetSearchMethod, if
 * there is one. DisableOldSearch hides the panel and sets mDisableOldSearch.
 */
#include "Zel/Forms/FrameZelToolbar.h"

#include "Zel/Forms/ZelCommandRunner.h"
#include "Zel/Forms/ZelImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TFrameZelToolbar::TFrameZelToolbar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FrameZelToolbar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The helper adds each button to the layout as it is made, so the order of the calls below is
    // the order on screen. Each button is 25 pixels high and at least 25 wide.
    const auto commandButton = [this, layout](const char* name) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setFixedHeight(25);
        button->setMinimumWidth(25);  // a button without picture shows its caption
        button->setAutoRaise(true);
        layout->addWidget(button);
        return button;
    };
    ButtonFileNew = commandButton("ButtonFileNew");
    ButtonFileEdit = commandButton("ButtonFileEdit");
    ButtonFileDelete = commandButton("ButtonFileDelete");
    ButtonFilePrint = commandButton("ButtonFilePrint");
    ButtonFilePreview = commandButton("ButtonFilePreview");
    ButtonEditCopy = commandButton("ButtonEditCopy");
    ButtonEditCut = commandButton("ButtonEditCut");
    ButtonEditPaste = commandButton("ButtonEditPaste");
    ButtonEditSearch = commandButton("ButtonEditSearch");
    // Start and Debug are made apart from the command buttons and start hidden. They are placed in
    // the layout only after the command buttons, and they show their text beside the icon.
    ButtonHome = new QToolButton(this);
    ButtonHome->setObjectName(QStringLiteral("ButtonHome"));
    ButtonHome->setText(QStringLiteral("Start"));
    ButtonHome->setIcon(ZelActionIcon(QStringLiteral("go-home")));
    ButtonHome->hide();
    ButtonDebug = new QToolButton(this);
    ButtonDebug->setObjectName(QStringLiteral("ButtonDebug"));
    ButtonDebug->setText(QStringLiteral("Debug"));
    ButtonDebug->hide();
    for (QToolButton* button : {ButtonHome, ButtonDebug}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFixedHeight(25);
        button->setAutoRaise(true);
    }

    PanelQuickSearch = new QWidget(this);
    PanelQuickSearch->setObjectName(QStringLiteral("PanelQuickSearch"));
    EditSearch = new QLineEdit(PanelQuickSearch);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    auto* searchLayout = new QHBoxLayout(PanelQuickSearch);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(new QLabel(QStringLiteral("Sök"), PanelQuickSearch));
    searchLayout->addWidget(EditSearch);
    PanelQuickSearch->hide();
    // Return does nothing until a search method is set. An empty box still passes its empty text
    // to the method.
    ConnectZelCommand(EditSearch, &QLineEdit::returnPressed, this, [this] {
        if (mSearchMethod) mSearchMethod(EditSearch->text());
    });

    layout->addWidget(ButtonHome);
    layout->addWidget(ButtonDebug);
    layout->addStretch();
    layout->addWidget(PanelQuickSearch);
}

// This only hides the panel and sets the flag.
void TFrameZelToolbar::DisableOldSearch() {
    PanelQuickSearch->hide();
    mDisableOldSearch = true;
}
