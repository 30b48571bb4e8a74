/*
 * Builds QIcons from SVG files in the resource folders: node pictures by index with optional
 * overlay and state marks drawn as further layers, state pictures, and action pictures that prefer
 * the desktop theme. Each icon is a TZelPictureEngine that renders its layers through one
 * QSvgRenderer per file and caches the rendered pixmaps in QPixmapCache by name, size and mode.
 * Icons are also cached by name, so the same combination of layers yields the same QIcon. The
 * valid indexes come from the files present, listed once and kept sorted for binary search.
 */
#include "Zel/Forms/ZelImages.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <memory>
#include <vector>

namespace ZelPictures {
const QString kImages = QStringLiteral(":/images/");
const QString kStates = QStringLiteral(":/images/states/");
const QString kActions = QStringLiteral(":/images/actions/");
constexpr int kJournalOverlayImage = 102;

// Where a mark goes on its node's picture, as parts of the picture's square.
const QRectF kWhole(0, 0, 1, 1);
// The overlay covers the lower-left 60% of the square and the state mark the upper-right 60%; the
// two overlap in the middle.
const QRectF kOverlayPlace(0, 0.4, 0.6, 0.6);
const QRectF kStatePlace(0.4, 0, 0.6, 0.6);

QString imageFile(int index) { return kImages + QString::number(index) + QStringLiteral(".svg"); }
QString stateFile(int index) { return kStates + QString::number(index) + QStringLiteral(".svg"); }
QList<int> indexesIn(const QString& folder);
// The list is taken on the first call. A negative index, such as the -1 used for "none", is always
// false.
bool hasImage(int index) {
    static const QList<int> images = indexesIn(kImages);
    return index >= 0 && std::binary_search(images.begin(), images.end(), index);
}
bool hasState(int index) {
    static const QList<int> states = indexesIn(kStates);
    return index >= 0 && std::binary_search(states.begin(), states.end(), index);
}

// One renderer per file, made at its first use (GUI thread only).
QSvgRenderer* renderer(const QString& file) {
    // An invalid file keeps its renderer too, so it is parsed once and then answers null every
    // time.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto& slot = renderers[file];
    if (!slot) slot = std::make_shared<QSvgRenderer>(file);
    return slot->isValid() ? slot.get() : nullptr;
}

// A picture made of SVG layers, each in its place of the square.
class TZelPictureEngine : public QIconEngine {
public:
    struct TLayer {
        QString File;
        QRectF Place;
    };
    TZelPictureEngine(QString name, std::vector<TLayer> layers) : mName(std::move(name)), mLayers(std::move(layers)) {}

    // Disabled is routed through pixmap to get the style's greyed form; all other modes draw the
    // vector layers directly.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        if (mode == QIcon::Disabled) {
            painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, QIcon::Off));
            return;
        }
        const qreal side = std::min(rect.width(), rect.height());
        // Centred square: a 32x24 rect gives side 24 at x+4, y+0, and a state mark then lands at
        // (x+13.6, y, 14.4, 14.4).
        const QRectF square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
        for (const TLayer& layer : mLayers) {
            if (QSvgRenderer* svg = renderer(layer.File))
                svg->render(painter, QRectF(square.x() + layer.Place.x() * side, square.y() + layer.Place.y() * side,
                                            layer.Place.width() * side, layer.Place.height() * side));
        }
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The key leaves out the state, which the drawing does not use.
        const QString key =
            QStringLiteral("zel:%1:%2x%3:%4").arg(mName).arg(size.width()).arg(size.height()).arg(int(mode));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached)) return cached;
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::Antialiasing);
            // The picture is always drawn as Normal and greyed afterwards, and only when a
            // QApplication exists, since style() needs one.
            paint(&painter, QRect(QPoint(0, 0), size), QIcon::Normal, state);
        }
        // A disabled command's picture: the style's greyed form of it.
        if (mode != QIcon::Normal)
            if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QApplication::palette();
                drawn = application->style()->generatedIconPixmap(mode, drawn, &option);
            }
        QPixmapCache::insert(key, drawn);
        return drawn;
    }

    // Always square, the smaller side of the request.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }
    // SVG scales to any size; these are only the sizes offered to callers that ask.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {{16, 16}, {24, 24}, {32, 32}, {48, 48}}; }
    QIconEngine* clone() const override { return new TZelPictureEngine(mName, mLayers); }
    QString key() const override { return QStringLiteral("zel-picture"); }
    QString iconName() override { return mName; }
    bool isNull() override { return mLayers.empty(); }

private:
    QString mName;
    std::vector<TLayer> mLayers;
};

// The icons made so far, by name (the same picture is one icon).
QIcon picture(const QString& name, const std::vector<TZelPictureEngine::TLayer>& layers) {
    // The first layers given for a name are kept. Later calls with that name return the cached
    // icon and ignore their layers, so the name must encode the layers.
    static QHash<QString, QIcon> icons;
    const auto found = icons.constFind(name);
    if (found != icons.constEnd()) return *found;
    const QIcon icon(new TZelPictureEngine(name, layers));
    icons.insert(name, icon);
    return icon;
}

QList<int> indexesIn(const QString& folder) {
    QList<int> indexes;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.svg")}, QDir::Files)) {
        bool ok = false;
        // "12.svg" gives 12; a name that is not a number is skipped.
        const int index = file.chopped(4).toInt(&ok);
        if (ok) indexes << index;
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// The freedesktop names of the standard actions behind image indexes.
QString standardActionName(int index) {
    static const QHash<int, QString> names{
        {56, QStringLiteral("document-print")}, {57, QStringLiteral("document-print-preview")},
        {59, QStringLiteral("view-refresh")},   {65, QStringLiteral("edit-copy")},
        {66, QStringLiteral("edit-cut")},       {67, QStringLiteral("edit-delete")},
        {70, QStringLiteral("document-new")},   {72, QStringLiteral("edit-paste")},
        {91, QStringLiteral("help-contents")},
    };
    // An index without an entry gives an empty name, and themeIcon then returns a null icon.
    return names.value(index);
}

// The desktop theme's picture of a standard name, when the desktop has a theme with it.
QIcon themeIcon(const QString& name) {
    return !name.isEmpty() && QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}
}  // namespace ZelPictures

// -1 gives no overlay, because ZelOverlayImageIndex(-1) is -1, and no state.
QIcon ZelImageIcon(int index) { return ZelNodeIcon(index, -1, -1); }

QIcon ZelStateImageIcon(int index) {
    if (!ZelPictures::hasState(index)) return QIcon();
    // The "s" prefix keeps state icons apart in the cache from image icons with the same number.
    return ZelPictures::picture(QStringLiteral("s") + QString::number(index),
                                {{ZelPictures::stateFile(index), ZelPictures::kWhole}});
}

// An unknown image gives a null icon even when the overlay and state are valid. For image 12,
// overlay 0 and state 3 the name is "12+o0+s3", with image 102 in the overlay place and state 3 in
// the state place. A mark is added only when its file exists.
QIcon ZelNodeIcon(int imageIndex, int overlayIndex, int stateIndex) {
    if (!ZelPictures::hasImage(imageIndex)) return QIcon();
    QString name = QString::number(imageIndex);
    std::vector<ZelPictures::TZelPictureEngine::TLayer> layers{
        {ZelPictures::imageFile(imageIndex), ZelPictures::kWhole}};
    const int overlayImage = ZelOverlayImageIndex(overlayIndex);
    if (ZelPictures::hasImage(overlayImage)) {
        name += QStringLiteral("+o") + QString::number(overlayIndex);
        layers.push_back({ZelPictures::imageFile(overlayImage), ZelPictures::kOverlayPlace});
    }
    if (ZelPictures::hasState(stateIndex)) {
        name += QStringLiteral("+s") + QString::number(stateIndex);
        layers.push_back({ZelPictures::stateFile(stateIndex), ZelPictures::kStatePlace});
    }
    return ZelPictures::picture(name, layers);
}

QIcon ZelActionIcon(const QString& themeName) {
    if (QIcon theme = ZelPictures::themeIcon(themeName); !theme.isNull()) return theme;
    const QString file = ZelPictures::kActions + themeName + QStringLiteral(".svg");
    // An empty name is checked before the file, so no file named ".svg" is looked for.
    if (themeName.isEmpty() || !QFile::exists(file)) return QIcon();
    return ZelPictures::picture(themeName, {{file, ZelPictures::kWhole}});
}

QIcon ZelActionImageIcon(int index) {
    // Indexes with a standard name use the theme's picture when there is one; all others, and any
    // without a theme picture, use the numbered image file.
    if (QIcon theme = ZelPictures::themeIcon(ZelPictures::standardActionName(index)); !theme.isNull()) return theme;
    return ZelImageIcon(index);
}

QIcon ZelSvgIcon(const QString& file) {
    if (!QFile::exists(file)) return QIcon();
    // Cached under the file path itself.
    return ZelPictures::picture(file, {{file, ZelPictures::kWhole}});
}

// Only overlay 0 has a picture; every other overlay maps to -1, which hasImage rejects.
int ZelOverlayImageIndex(int overlayIndex) { return overlayIndex == 0 ? ZelPictures::kJournalOverlayImage : -1; }

// Lists the folder afresh on each call instead of using the list hasImage keeps.
QList<int> ZelImageIndexes() { return ZelPictures::indexesIn(ZelPictures::kImages); }
QList<int> ZelStateImageIndexes() { return ZelPictures::indexesIn(ZelPictures::kStates); }

QStringList ZelActionIconNames() {
    QStringList names;
    for (const QString& file : QDir(ZelPictures::kActions).entryList({QStringLiteral("*.svg")}, QDir::Files))
        names << file.chopped(4);
    return names;
}
