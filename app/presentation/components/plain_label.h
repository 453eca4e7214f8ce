#pragma once

#include <QLabel>

class QTextLayout;

namespace orvane {

// The app's label: its text is plain, never markup, and never widens the page. Word-wrapped, a word
// too long for a line breaks where the line ends; on one line, a text too long ends in "…" and a
// line break shows as a blank, so the label stays one line high. A text that fits is drawn as any
// label draws it. text() stays the whole text.
class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget* parent = nullptr);
    PlainLabel(const QString& text, QWidget* parent = nullptr);

    // Word-wrapped, at most this many lines (0: as many as the text needs); the last shown line
    // of a longer text ends in "…". For a label outside a scroll area.
    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }
    // The text is a sentence of the app's that holds an outside value (a name, a number): it
    // reads in the label's layout direction, the app's, not in that of its first strong letter,
    // which may be the value's. A value shown alone keeps its own direction.
    void setAppSentence(bool sentence);
    bool isAppSentence() const { return appSentence_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    // The text as drawn at the label's size: "…" ends a cut one-line text; a wrapped text's lines
    // are joined by '\n' where a word had to break, the last that has room ending in "…" when the
    // label is held lower than its lines or to fewer lines than the text needs.
    QString shownText() const;
    // The direction its paragraph is laid out in.
    Qt::LayoutDirection paragraphDirection() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth(int width) const;
    int extraWidth() const;
    int extraHeight() const;
    bool breaksWord(int width) const;
    int brokenHeight(int width) const;
    QSize onOneLineSize(QSize size) const;
    int heldHeight(int width, int height) const;
    int linesShown(const QTextLayout& layout, qreal room) const;

    int maxLines_ = 0;
    bool appSentence_ = false;
};

} // namespace orvane
