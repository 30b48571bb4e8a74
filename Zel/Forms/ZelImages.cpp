#include "Zel/Forms/ZelImages.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

QIcon ZelImageIcon(int index) {
    // Freedesktop theme names, with the style's own picture where a desktop has no theme.
    struct TImage {
        QString ThemeName;
        QStyle::StandardPixmap Fallback;
    };
    static const QHash<int, TImage> images{
        {56, {QStringLiteral("document-print"), QStyle::SP_DialogSaveButton}},
        {57, {QStringLiteral("document-print-preview"), QStyle::SP_FileDialogContentsView}},
        {59, {QStringLiteral("view-refresh"), QStyle::SP_BrowserReload}},
        {65, {QStringLiteral("edit-copy"), QStyle::SP_CustomBase}},
        {66, {QStringLiteral("edit-cut"), QStyle::SP_CustomBase}},
        {67, {QStringLiteral("edit-delete"), QStyle::SP_TrashIcon}},
        {70, {QStringLiteral("document-new"), QStyle::SP_FileIcon}},
        {72, {QStringLiteral("edit-paste"), QStyle::SP_CustomBase}},
        {75, {QStringLiteral("document-properties"), QStyle::SP_FileDialogDetailedView}},
        {77, {QStringLiteral("security-high"), QStyle::SP_CustomBase}},
        {91, {QStringLiteral("help-contents"), QStyle::SP_CustomBase}},
        {129, {QStringLiteral("tools-check-spelling"), QStyle::SP_CustomBase}},
    };
    const auto found = images.constFind(index);
    if (found == images.constEnd()) return QIcon();
    QIcon icon = QIcon::fromTheme(found->ThemeName);
    if (icon.isNull() && found->Fallback != QStyle::SP_CustomBase && qobject_cast<QApplication*>(qApp))
        icon = QApplication::style()->standardIcon(found->Fallback);
    return icon;
}
