#pragma once
// The pictures behind the framework's image indexes.
#include <QIcon>

// The icon of an image index; an empty icon for -1 and indexes without a picture.
QIcon ZelImageIcon(int index);
