#pragma once

#include <kit/core/support/picked_file.h>

#include <QList>
#include <QString>

#include <optional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace orvane {

// The pieces the registration steps share.

// A field's label above it.
QLabel* stepFieldLabel(const QString& text, QWidget* parent);
// A step's scrolling column; the caller fills the returned layout.
QVBoxLayout* stepScrollingColumn(QWidget* step);
// The first picked file, or none when the pick was cancelled.
std::optional<kit::PickedFile> firstPicked(const std::optional<QList<kit::PickedFile>>& files);

} // namespace orvane
