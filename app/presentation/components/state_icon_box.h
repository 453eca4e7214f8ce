#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QColor>

class QWidget;

namespace orvane {

// The framed, rounded 100 x 100 box with a 50-pixel picture that the empty and error views open with.
QWidget* makeStateIconBox(kit::Glyph icon, const QColor& color, QWidget* parent);

} // namespace orvane
