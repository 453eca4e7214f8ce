#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QPushButton>
#include <QWidget>

namespace orvane {

// The framed, rounded 100 x 100 box with a 50-pixel picture that the empty and error views open with.
QWidget* makeStateIconBox(kit::Glyph icon, const QColor& color, QWidget* parent);

// The rounded pill tinted with the primary colour, icon and label in the primary colour.
QPushButton* makeActionPill(kit::Glyph icon, const QString& label, QWidget* parent);

// The large (22 pixels) bold centred line of the empty and error views.
QString stateTitleStyle();

} // namespace orvane
