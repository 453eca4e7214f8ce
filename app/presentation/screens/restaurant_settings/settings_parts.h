#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace orvane {

// The pieces the restaurant-edit tab and its profile form share.

// A section's heading over a group of fields.
QLabel* sectionHeading(const QString& text, const char* name, QWidget* parent);
// The label over one field.
QLabel* formFieldLabel(const QString& text, QWidget* parent);
// An empty holder for one widget that is swapped as the state changes.
QWidget* slotIn(QWidget* parent);
// Replaces the only child widget of a slot.
void replaceIn(QWidget* slot, QWidget* next);

} // namespace orvane
