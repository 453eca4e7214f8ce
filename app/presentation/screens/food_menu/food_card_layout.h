#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QModelIndex;

class QFontMetrics;

namespace orvane {

struct AppTheme;

// The room a chip leaves around its text besides its padding, as a framed label does: the width of
// an "x", half of it before the text.
int chipTextIndent(const QFontMetrics& metrics);

// Where the parts of one food's card sit, in the card's own coordinates, for its width and the
// reading direction: the picture (16:9 under a 1-pixel edge) with the availability badge 8 from its
// top and right, the name cut to one line, the discount line when there is one, and a chip per
// price wrapping from the reading start. The delegate draws from it and sizes rows by it.
struct FoodCardLayout {
    QRect frame;
    QRect picture;
    QRect badge;
    QRect name;
    QRect discount; // empty without a discount
    QList<QRect> chips;
    QString badgeText;
    QString nameText; // cut with an ellipsis to fit
    QString discountText;
    QStringList prices;
    bool available = false;

    static FoodCardLayout of(const QModelIndex& index, int width, Qt::LayoutDirection direction,
                             const AppTheme& theme);
    // The card's height for index at width, without laying out its texts.
    static int heightOf(const QModelIndex& index, int width, const AppTheme& theme);
    // The same with the name's line taken as nameLine high: measuring the name is most of the cost,
    // and one-line names are as high as one another unless a letter comes from another font.
    static int heightOf(const QModelIndex& index, int width, const AppTheme& theme, int nameLine);
    // The height of the name's line, cut to fit width.
    static int nameLineHeight(const QModelIndex& index, int width, const AppTheme& theme);
};

} // namespace orvane
