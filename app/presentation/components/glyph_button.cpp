#include "presentation/components/glyph_button.h"

#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// A push button drawn from a theme ButtonStyle rather than by the style: the icon leads the
// label in the reading direction, the pair centred.
class GlyphButton : public QPushButton {
public:
    GlyphButton(const ButtonStyle& look, const QString& text, QWidget* parent)
        : QPushButton(text, parent)
        , look_(look)
        , font_(getLightTheme().font(look.text)) {
        setAttribute(Qt::WA_Hover);
        setIconSize(QSize(look.iconSize, look.iconSize));
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font_);
        int width = text().isEmpty() ? 0 : advance();
        int height = metrics.height();
        if (!icon().isNull()) {
            width += look_.iconSize + (text().isEmpty() ? 0 : look_.spacing);
            height = std::max(height, look_.iconSize);
        }
        height = std::max(height, look_.minHeight);
        const QMargins& pad = look_.padding;
        return {width + pad.left() + pad.right(), height + pad.top() + pad.bottom()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    void dropSidePadding() {
        look_.padding.setLeft(0);
        look_.padding.setRight(0);
        updateGeometry();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool enabled = isEnabled();
        QColor fill = look_.fill;
        if (!enabled && look_.disabledFill.isValid())
            fill = look_.disabledFill;
        paintSurface(painter, QRectF(rect()),
                     SurfaceStyle{fill, look_.border, look_.borderWidth, look_.radius});
        const QRect content = rect().marginsRemoved(look_.padding);
        const QFontMetrics metrics(font_);
        const bool hasIcon = !icon().isNull();
        const int iconRoom = hasIcon ? look_.iconSize + (text().isEmpty() ? 0 : look_.spacing) : 0;
        const int textWidth = text().isEmpty() ? 0 : std::min(advance(), content.width() - iconRoom);
        const int start = content.left() + (content.width() - iconRoom - textWidth) / 2;
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const int iconX = rightToLeft ? start + textWidth + iconRoom - look_.iconSize : start;
        const int textX = rightToLeft ? start : start + iconRoom;
        if (hasIcon) {
            const QRect iconRect(iconX, content.top() + (content.height() - look_.iconSize) / 2,
                                 look_.iconSize, look_.iconSize);
            icon().paint(&painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        }
        if (!text().isEmpty()) {
            painter.setFont(font_);
            painter.setPen(!enabled && look_.disabledInk.isValid() ? look_.disabledInk : look_.text.color);
            painter.drawText(QRect(textX, content.top(), textWidth, content.height()),
                             Qt::AlignCenter | Qt::TextSingleLine,
                             metrics.elidedText(text(), Qt::ElideRight, textWidth));
        }
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            update();
        QPushButton::changeEvent(event);
    }

private:
    // The label's width in whole pixels, rounded up as a style measures it: a width a fraction
    // short would lose the label's last letters.
    int advance() const { return int(std::ceil(QFontMetricsF(font_).horizontalAdvance(text()))); }

    ButtonStyle look_;
    QFont font_;
};

} // namespace

QPushButton* glyphButton(kit::Glyph glyph, const QString& text, const QString& style, QWidget* parent,
                         QColor color) {
    const AppTheme& theme = getLightTheme();
    ButtonStyle look = theme.styles.glyphFilled;
    if (style == QLatin1String("tonal"))
        look = theme.styles.glyphTonal;
    else if (style == QLatin1String("outlined"))
        look = theme.styles.glyphOutlined;
    else if (style == QLatin1String("text"))
        look = theme.styles.glyphText;
    if (!color.isValid())
        color = style.isEmpty() ? theme.colorScheme.onPrimary : theme.colorScheme.primary;
    look.text.color = color;
    if (look.borderWidth > 0)
        look.border = color;
    auto* button = new GlyphButton(look, text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(kit::glyphIcon(glyph, color));
    return button;
}

void flushGlyphButton(QPushButton* button) {
    if (auto* glyph = dynamic_cast<GlyphButton*>(button))
        glyph->dropSidePadding();
}

} // namespace orvane
