#pragma once

#include "gallery.h"

#include <QImage>
#include <QList>
#include <QString>

namespace gallery {

// One picture of all the shots of a language: a thumbnail of each, labelled with its name and
// width, in rows, the wide ones first.
QImage contactSheet(const QString& title, const QString& folder, const QList<Shot>& shots);

} // namespace gallery
