/*
 * Builds the outlined cards of the menu views. menuCard makes a private QFrame subclass that
 * paints the theme's outlinedCard surface, optionally with its own radius. cardColumn, cardTitle
 * and cardText fill that card with a margined column and plain labels styled by the theme. A value
 * of 0 keeps the theme's radius or title size, and a maxLines of 0 leaves the height uncapped.
 */
#include "presentation/components/menu_card.h"

#include "presentation/components/plain_label.h"
#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A frame that paints the theme's outlined card behind its children; the line takes its width
// from the contents, as a framed box's does.
class OutlinedCard : public QFrame {
public:
    OutlinedCard(const SurfaceStyle& surface, QWidget* parent)
        : QFrame(parent)
        , surface_(surface) {
        // Children are inset by the border width so they do not paint over the line. If the border
        // colour is not valid there is no line and no inset; a width of 1 gives a margin of 1 on
        // every side.
        const int line = surface.border.isValid() ? surface.borderWidth : 0;
        setContentsMargins(line, line, line, line);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The stored surface is painted over the full widget rect before the children draw.
        paintSurface(painter, QRectF(rect()), surface_);
    }

private:
    // This is held by value, so a radius changed in menuCard affects only this card and not the
    // theme's style.
    SurfaceStyle surface_;
};

} // namespace

QFrame* menuCard(QWidget* parent, const char* objectName, int radius) {
    SurfaceStyle surface = getLightTheme().styles.outlinedCard;
    // A radius of zero or below keeps the theme's outlinedCard radius.
    if (radius > 0)
        surface.radius = radius;
    auto* card = new OutlinedCard(surface, parent);
    card->setObjectName(QLatin1String(objectName));
    return card;
}

QVBoxLayout* cardColumn(QFrame* card, int margin, int spacing) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(spacing);
    return column;
}

QLabel* cardTitle(const QString& text, QWidget* parent, int size) {
    const AppTheme& theme = getLightTheme();
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    TextStyle style = theme.styles.outlinedCardTitle;
    // Only a positive size overrides the theme's title size. The rest of the title style is kept.
    if (size > 0)
        style.size = size;
    applyTextStyle(label, theme, style);
    return label;
}

QLabel* cardText(const QString& text, QWidget* parent, int maxLines) {
    const AppTheme& theme = getLightTheme();
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    applyTextStyle(label, theme, theme.styles.outlinedCardText);
    if (maxLines > 0)
        label->setMaximumHeight(QFontMetrics(label->font()).lineSpacing() * maxLines + 4);
    return label;
}

} // namespace orvane
