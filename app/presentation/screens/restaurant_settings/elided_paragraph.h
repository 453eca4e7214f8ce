#pragma once

#include <QLabel>

namespace orvane {

// A wrapped text of at most a few lines; a longer one ends in "…" at the end of its last line. The
// text keeps its own direction (a right-to-left address ends in "…" on the left, a Latin one on the
// right), and its lines start at the widget's reading start. text() stays the whole text.
class ElidedParagraph : public QLabel {
    Q_OBJECT
public:
    ElidedParagraph(int lineLimit, QWidget* parent = nullptr);

    int maxLines() const { return maxLines_; }
    // The lines as drawn at width, the last one cut with "…" when the text runs longer.
    QStringList shownLines(int width) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList linesWithin(int width, int limit) const;
    Qt::LayoutDirection textDirection() const;
    int lineHeight() const;

    int maxLines_;
};

} // namespace orvane
