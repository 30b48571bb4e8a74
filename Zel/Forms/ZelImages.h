#pragma once
// The pictures behind the image indexes, carried with the program as SVG
// resources drawn for it (Zel/Forms/Images): one file per index of the image
// collection (:/images/NN.svg), of the tree's state images
// (:/images/states/NN.svg) and of the commands that have no index
// (:/images/actions/NAME.svg, by their freedesktop names). They look the same
// on any desktop and on a bare X server; only a command's picture gives way to
// the desktop theme's icon of the same standard name.
//
// A tree node's picture carries its marks, drawn over it: the overlay (0, the
// journal mark: image 102) at the lower left, the state image at the upper
// right. A composed picture is named after its parts, "IMAGE+oOVERLAY+sSTATE"
// with the absent parts left out (QIcon::name), and made once per name.
#include <QIcon>
#include <QList>

// The picture of an image index; an empty icon for -1 and indexes without one.
QIcon ZelImageIcon(int index);
// The picture of a state index (1: a period with marked records, 7: a rights
// node with rights of its own); empty for -1 and unknown indexes.
QIcon ZelStateImageIcon(int index);
// A node's picture with its overlay and state marks (-1: none); empty when the
// image has no picture.
QIcon ZelNodeIcon(int imageIndex, int overlayIndex, int stateIndex);
// The picture of a command that has no image index, by its freedesktop name:
// the desktop theme's when it has one, else ours.
QIcon ZelActionIcon(const QString& themeName);
// The picture of a command with an image index: the desktop theme's icon of
// the index's standard action first (print, copy, …), else ours.
QIcon ZelActionImageIcon(int index);

// The picture of an SVG file (a resource of the program's own, such as its icon).
QIcon ZelSvgIcon(const QString& file);

// The image of an overlay index (0: the journal mark, image 102); -1 for none.
int ZelOverlayImageIndex(int overlayIndex);
// Every index with a picture, of the image collection and of the state images.
QList<int> ZelImageIndexes();
QList<int> ZelStateImageIndexes();
// The commands' pictures we carry, by name.
QStringList ZelActionIconNames();
