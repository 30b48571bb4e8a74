/*
 * Draws the pictures of the reading checks. Each check's picture is loaded once from an SVG
 * resource named after the check and kept in a cache. A reading's row picture places the pictures
 * of its checks left to right, 16 pixels each with 2 pixels between them. The row is drawn at
 * device pixel ratios 1 and 2 and cached per combination of checks. Its width is the same as the
 * one ReadingChecksIconSize gives.
 */
#include "LokraAdmin/Review/Forms/ReadingCheckPictures.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kSide = 16;
constexpr int kGap = 2;

// The base name of each check's SVG in the resource folder, one case for each enumerator of
// TReadingCheck.
QString fileOf(TReadingCheck check) {
    switch (check) {
    case TReadingCheck::FutureDate: return QStringLiteral("future-date");
    case TReadingCheck::LowerThanLast: return QStringLiteral("lower-than-last");
    case TReadingCheck::TwoInOneMonth: return QStringLiteral("two-in-one-month");
    case TReadingCheck::CounterStopped: return QStringLiteral("counter-stopped");
    case TReadingCheck::ImplausibleJump: return QStringLiteral("implausible-jump");
    case TReadingCheck::Deviation: return QStringLiteral("deviation");
    case TReadingCheck::UnknownCounter: return QStringLiteral("unknown-counter");
    }
    return {};
}

// The row picture at one device pixel ratio.
QPixmap rowPixmap(const TReadingChecks& checks, qreal ratio) {
    // The size is in logical pixels and the pixmap in device pixels. With three checks at ratio 2:
    // 3*16 + 2*2 = 52 by 16 logical, so a 104 by 32 pixmap that the painter still addresses as 52
    // by 16.
    const QSize size = ReadingChecksIconSize(checks.Count());
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap's content is undefined, so the gaps and corners must be cleared before
    // painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    int x = 0;
    // List follows AllReadingChecks, so the pictures keep the same left-to-right order in every
    // row.
    for (TReadingCheck check : checks.List()) {
        ReadingCheckIcon(check).paint(&painter, QRect(x, 0, kSide, kSide));
        x += kSide + kGap;
    }
    return pixmap;
}
}  // namespace

QIcon ReadingCheckIcon(TReadingCheck check) {
    // Cached per check, so each SVG resource is opened at most once for the life of the program.
    static QHash<TReadingCheck, QIcon> icons;
    auto it = icons.find(check);
    if (it == icons.end()) it = icons.insert(check, QIcon(QStringLiteral(":/lokra/checks/%1.svg").arg(fileOf(check))));
    return *it;
}

// One check gives 16 by 16 and two give 34 by 16. Zero or a negative count gives zero width, never
// a negative one.
QSize ReadingChecksIconSize(int count) { return {count > 0 ? count * kSide + (count - 1) * kGap : 0, kSide}; }

QIcon ReadingChecksIcon(const TReadingChecks& checks) {
    if (!checks.Any()) return {};
    // Keyed by the check bits, so every reading with the same combination of checks shares one
    // icon.
    static QHash<unsigned, QIcon> icons;
    auto it = icons.find(checks.Bits());
    if (it == icons.end()) {
        QIcon icon;
        // Both ratios are added so that QIcon can pick the sharp pixmap on a high-density screen
        // and the plain one elsewhere.
        icon.addPixmap(rowPixmap(checks, 1));
        icon.addPixmap(rowPixmap(checks, 2));
        it = icons.insert(checks.Bits(), icon);
    }
    return *it;
}
