#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QString>

class QWidget;

namespace orvane {

class PillButton;

// The rounded pill tinted with the primary colour, icon and label in the primary colour, that the
// empty and error views offer their action on.
PillButton* makeActionPill(kit::Glyph icon, const QString& label, QWidget* parent);

} // namespace orvane
