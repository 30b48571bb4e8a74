#include "Zel/Forms/ZelImages.h"

#include <QHash>

QIcon ZelImageIcon(int index) {
    // Freedesktop theme names; the image module adds the tree's pictures.
    static const QHash<int, QString> themeNames{
        {77, QStringLiteral("security-high")},
        {91, QStringLiteral("help-contents")},
        {129, QStringLiteral("tools-check-spelling")},
    };
    const QString name = themeNames.value(index);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}
