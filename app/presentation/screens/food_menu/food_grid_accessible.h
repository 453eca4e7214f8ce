#pragma once

namespace orvane {

// Makes the food cards' view read as a list whose items are the cards, each named by its food and
// pressable like a tap. Safe to call more than once.
void installFoodGridAccessible();

} // namespace orvane
