#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace kit {

// One run of a marked text: plain, or a marked part (written "@{" part "}" in the source text).
struct TextRun {
    QString text;
    bool marked = false;
    bool operator==(const TextRun&) const = default;
};

// Splits a marked text into its runs. The at sign and braces are not part of any run; an "@{" that
// is never closed stays plain text as written, and an empty part is dropped.
QList<TextRun> parseMarkedText(const QString& source);

struct TappableTextStyle {
    QColor text{Qt::black};
    QColor marked{Qt::blue};
    bool underlineMarked = true;
    bool boldMarked = false;
    Qt::Alignment alignment = Qt::AlignLeading;
};

// A wrapped paragraph whose marked parts are drawn apart; a marked part whose text equals one of the
// action labels can be tapped (or reached with Tab and pressed with Enter or Space). Other marked parts
// are only drawn marked. The paragraph follows the widget's layout direction.
class TappableText : public QWidget {
    Q_OBJECT
public:
    explicit TappableText(QWidget* parent = nullptr);

    void setText(const QString& markedText);
    QString plainText() const { return document_.toPlainText(); }
    void setActionLabels(const QStringList& labels);
    void setStyle(const TappableTextStyle& style);
    const QList<TextRun>& runs() const { return runs_; }

    // Index into runs() of each marked part that acts, in reading order.
    QList<int> activeParts() const { return activeParts_; }
    // Where the marked part runs[index] is drawn: one rectangle per line it takes.
    QList<QRect> partRects(int index) const;
    // The active part that has the keyboard focus, or -1.
    int focusedPart() const { return focusedPart_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // An active part was tapped; label is its text (equal to one of the action labels).
    void partTapped(const QString& label);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void layoutFor(int width) const;
    int partAt(const QPoint& pos) const;
    void activate(int part);

    QString source_;
    QStringList labels_;
    TappableTextStyle style_;
    QList<TextRun> runs_;
    QList<int> runStart_; // character position of each run in the document
    QList<int> activeParts_;
    int focusedPart_ = -1;
    int pressedPart_ = -1;
    bool showFocus_ = false; // the focus frame shows only for keyboard use
    mutable QTextDocument document_;
};

} // namespace kit
