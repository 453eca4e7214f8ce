#pragma once

#include <QLabel>

namespace orvane {

// The app's label: its text is plain, never markup, and never widens the page. Word-wrapped, a word
// too long for a line breaks where the line ends; on one line, a text too long ends in "…". A text
// that fits is drawn as any label draws it. text() stays the whole text.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget* parent = nullptr);
    PlainLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    // The text as drawn at the label's size: "…" ends a cut one-line text; a wrapped text's lines
    // are joined by '\n' where a word had to break, the last that has room ending in "…" when the
    // label is held lower than its lines.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth(int width) const;
    int extraWidth() const;
    bool breaksWord(int width) const;
    int brokenHeight(int width) const;
};

} // namespace orvane
