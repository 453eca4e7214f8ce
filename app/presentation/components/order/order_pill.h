#pragma once

#include <kit/gui/widgets/glyph.h>

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <optional>

class QPainter;

namespace orvane {

// A rounded one-line label with an optional leading icon, drawn by itself. The order list draws
// the same pills without widgets, through size() and paint().
class OrderPill : public QWidget {
    Q_OBJECT
    // Read by name like a label's text, so that whoever reads a screen's texts finds this one too.
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    struct Look {
        QColor background;
        QColor backgroundEnd; // valid: a diagonal gradient from background to it
        QColor foreground;
        QColor border; // invalid: none
        int fontSize = 12;
        QFont::Weight weight = QFont::Normal;
        int iconSize = 14;
        int paddingH = 10;
        int paddingV = 4;
    };
    OrderPill(const QString& text, std::optional<kit::Glyph> icon, Look look, QWidget* parent = nullptr);

    QString text() const { return text_; }
    const Look& look() const { return look_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The text's font for a widget font base.
    static QFont textFont(const QFont& base, const Look& look);
    // The width of text in font, remembered: the same few texts (the statuses, the foods, the
    // controls' labels) are measured for every card, and shaping them is the dearest part of it.
    static int advance(const QFont& font, const QString& text);
    // The natural size of a pill of this text and look.
    static QSize size(const QString& text, bool icon, const Look& look, const QFont& base);
    // Draws a pill into box; icon is null for none. direction places the icon; the text aligns by
    // the painter's own direction.
    static void paint(QPainter& painter, const QRect& box, const QString& text, const QPixmap& icon,
                      const Look& look, const QFont& base, Qt::LayoutDirection direction);

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    std::optional<kit::Glyph> icon_;
    Look look_;
    QPixmap iconPixmap_;
    mutable QSize hint_;
};

} // namespace orvane
