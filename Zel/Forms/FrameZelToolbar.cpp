#include "Zel/Forms/FrameZelToolbar.h"

#include "Zel/Forms/ZelCommandRunner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TFrameZelToolbar::TFrameZelToolbar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("FrameZelToolbar"));
    ButtonHome = new QToolButton(this);
    ButtonHome->setObjectName(QStringLiteral("ButtonHome"));
    ButtonHome->setText(QStringLiteral("Start"));
    ButtonHome->hide();
    ButtonDebug = new QToolButton(this);
    ButtonDebug->setObjectName(QStringLiteral("ButtonDebug"));
    ButtonDebug->setText(QStringLiteral("Debug"));
    ButtonDebug->hide();

    PanelQuickSearch = new QWidget(this);
    PanelQuickSearch->setObjectName(QStringLiteral("PanelQuickSearch"));
    EditSearch = new QLineEdit(PanelQuickSearch);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    auto* searchLayout = new QHBoxLayout(PanelQuickSearch);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(new QLabel(QStringLiteral("Sök"), PanelQuickSearch));
    searchLayout->addWidget(EditSearch);
    PanelQuickSearch->hide();
    ConnectZelCommand(EditSearch, &QLineEdit::returnPressed, this, [this] {
        if (mSearchMethod) mSearchMethod(EditSearch->text());
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ButtonHome);
    layout->addWidget(ButtonDebug);
    layout->addStretch();
    layout->addWidget(PanelQuickSearch);
}

void TFrameZelToolbar::DisableOldSearch() {
    PanelQuickSearch->hide();
    mDisableOldSearch = true;
}
