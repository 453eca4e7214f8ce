#pragma once

#include <QScrollArea>

class QAbstractButton;

namespace orvane {

// A row of chips that scrolls sideways when it is wider than its place. Where chips run past an edge,
// that edge fades out under an arrow that brings the next cut chip whole into view; the theme's thin
// bar runs under the row, and the mouse wheel scrolls it too. Both follow the reading direction: in a
// right-to-left layout the row starts at the right.
class StatusChipStrip : public QScrollArea {
    Q_OBJECT
public:
    explicit StatusChipStrip(QWidget* parent = nullptr);

    // The arrows over the start and end edges; each shown only while chips lie beyond its edge.
    QAbstractButton* startArrow() const { return startArrow_; }
    QAbstractButton* endArrow() const { return endArrow_; }
    // Scrolls towards the row's end (forward) or its start until the next item of the row's layout
    // that lies cut at that edge shows whole beside the edge's arrow.
    void step(bool forward);
    // Moves the arrows dy below the row's middle: level with chips that leave room above them.
    void setArrowOffset(int dy);
    // Scrolls item (inside the row) whole into view beside the arrows, as far as it fits.
    void reveal(const QWidget* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void placeArrows();
    // Where item starts, counted from the viewport's start edge in the reading direction.
    int readingStart(const QWidget* item) const;
    void scrollBy(int delta);

    QAbstractButton* startArrow_;
    QAbstractButton* endArrow_;
};

} // namespace orvane
