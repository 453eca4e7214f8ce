#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

namespace orvane {

// A button with a glyph in front; style is the theme's look ("", "outlined", "text", "tonal"),
// color its ink (none: the look's own).
QPushButton* glyphButton(kit::Glyph glyph, const QString& text, const QString& style, QWidget* parent,
                         QColor color = QColor());

} // namespace orvane
