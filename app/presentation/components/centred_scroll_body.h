#pragma once

class QVBoxLayout;
class QWidget;

namespace orvane {

// The scrolling body under a page's title bar: a column at most maxWidth wide, centred in the
// page, added to the page's column with the given margins. Lay the page's content out in it.
QWidget* addCentredScrollBody(QVBoxLayout* pageColumn, QWidget* page, int maxWidth, int marginsTop);

} // namespace orvane
