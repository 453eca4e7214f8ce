#pragma once

#include <QWidget>

#include <functional>

namespace kit {

// Runs place now and again each time widget's parent changes size.
void followParentSize(QWidget* widget, std::function<void()> place);

// Keeps widget over the whole of its parent, on top of its siblings, as the parent resizes.
void coverParent(QWidget* widget);

} // namespace kit
