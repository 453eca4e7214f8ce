/*
 * Draws rounded one-line labels with an optional icon, either as a widget or, through the static
 * size() and paint(), straight onto a painter for rows drawn without widgets. Both size() and
 * paint() derive the text's font from a base font by textFont(), so a measured pill and a drawn
 * one agree. Text widths are remembered in one table shared by every caller of advance(). The
 * widget keeps its size hint until its font changes, and renders its icon once, at construction,
 * in the look's foreground.
 */
#include "presentation/components/order/order_pill.h"

#include <QEvent>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

namespace {
constexpr int kIconGap = 4;

struct Measured {
    QFont font;
    QString text;
    bool operator==(const Measured&) const = default;
};
size_t qHash(const Measured& m, size_t seed = 0) {
    return qHashMulti(seed, m.font, m.text);
}
// Bounded: cleared when full (a list of orders all with different foods).
constexpr qsizetype kMeasuredSize = 4096;
} // namespace

int OrderPill::advance(const QFont& font, const QString& text) {
    // Keyed by font and text together, since the same text in another font has another width.
    static QHash<Measured, int> widths;
    Measured key{font, text};
    const auto found = widths.constFind(key);
    if (found != widths.constEnd())
        return *found;
    // Emptied whole when it reaches kMeasuredSize entries rather than trimmed, so a lookup stays a
    // single hash find.
    if (widths.size() >= kMeasuredSize)
        widths.clear();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    widths.insert(std::move(key), width);
    return width;
}

OrderPill::OrderPill(const QString& text, std::optional<kit::Glyph> icon, Look look, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , icon_(icon)
    , look_(std::move(look)) {
    // Fixed both ways: the pill takes its size hint and never stretches in a layout.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (icon_)
        iconPixmap_ = kit::glyphPixmap(*icon_, look_.iconSize, look_.foreground);
}

QFont OrderPill::textFont(const QFont& base, const Look& look) {
    QFont f = base;
    f.setPixelSize(look.fontSize);
    f.setWeight(look.weight);
    return f;
}

void OrderPill::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // A new font changes the text's metrics: the invalid hint makes sizeHint() measure again,
        // and updateGeometry() tells the layout.
        hint_ = QSize();
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

QSize OrderPill::size(const QString& text, bool icon, const Look& look, const QFont& base) {
    const QFont font = textFont(base, look);
    const QFontMetrics metrics(font);
    const int iconPart = icon ? look.iconSize + kIconGap : 0;
    const int height = qMax(metrics.height(), icon ? look.iconSize : 0) + 2 * look.paddingV;
    // For example, paddingH 10, an icon of 14 with its gap of 4, and text 40 wide give 20 + 18 +
    // 40 + 1 = 79; a metrics height of 15 beside the icon's 14 and paddingV 4 give 15 + 8 = 23.
    return {2 * look.paddingH + iconPart + advance(font, text) + 1, height};
}

QSize OrderPill::sizeHint() const {
    if (!hint_.isValid())
        hint_ = size(text_, icon_.has_value(), look_, font());
    return hint_;
}

void OrderPill::paint(QPainter& painter, const QRect& rect, const QString& text, const QPixmap& icon,
                      const Look& look, const QFont& base, Qt::LayoutDirection direction) {
    painter.save();
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, so that the antialiased 1-pixel border falls inside rect and is not
    // cut at its edges.
    const QRectF box = QRectF(0, 0, rect.width(), rect.height()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath pill;
    // A radius of half the height makes both ends full semicircles.
    pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
    if (look.backgroundEnd.isValid()) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, look.background);
        gradient.setColorAt(1, look.backgroundEnd);
        painter.fillPath(pill, gradient);
    } else {
        painter.fillPath(pill, look.background);
    }
    if (look.border.isValid()) {
        painter.setPen(QPen(look.border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(pill);
    }
    const bool rtl = direction == Qt::RightToLeft;
    int textStart = look.paddingH;
    if (!icon.isNull()) {
        // The icon sits at the leading edge: the left in left-to-right, the right in
        // right-to-left.
        const int x = rtl ? rect.width() - look.paddingH - look.iconSize : look.paddingH;
        painter.drawPixmap(x, (rect.height() - look.iconSize) / 2, icon);
        textStart += look.iconSize + kIconGap;
    }
    const int textWidth = rect.width() - textStart - look.paddingH;
    // No text when the padding and the icon already take the whole width.
    if (textWidth > 0) {
        const QFont font = textFont(base, look);
        painter.setFont(font);
        painter.setPen(look.foreground);
        const QFontMetrics metrics(font);
        // In right-to-left the icon's room is at the right, so the text box starts at the left
        // padding.
        const QRect textRect(rtl ? look.paddingH : textStart, 0, textWidth, rect.height());
        // The painter's own direction (the application's, for a widget) decides the alignment.
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(text, Qt::ElideRight, textWidth));
    }
    painter.restore();
}

void OrderPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), text_, iconPixmap_, look_, font(), layoutDirection());
}

} // namespace orvane
