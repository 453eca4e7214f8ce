/*
 * Makes push buttons painted from a theme ButtonStyle instead of by the widget style. glyphButton
 * picks the look by a style name, then recolours its text, border and icon with one colour. It
 * hands the look to the local GlyphButton class, whose size hint and paintEvent place the icon and
 * the label with the same gap and padding.
 */
#include "presentation/components/glyph_button.h"

#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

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

    // As a push button measures itself: the icon, its gap and the label, inside the padding.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font_);
        const QSize label =
            metrics.size(Qt::TextShowMnemonic, text().isEmpty() ? QStringLiteral("XXXX") : text());
        int width = text().isEmpty() && !icon().isNull() ? 0 : label.width();
        int height = label.height();
        if (!icon().isNull()) {
            width += look_.iconSize + kIconGap;
            height = std::max(height, look_.iconSize);
        }
        height = std::max(height, look_.minHeight);
        const QMargins& pad = look_.padding;
        return {width + pad.left() + pad.right(), height + pad.top() + pad.bottom()};
    }
    // Reporting the full hint as the minimum keeps layouts from squeezing the label, which is
    // drawn without elision.
    QSize minimumSizeHint() const override { return sizeHint(); }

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
        // The icon and the label centred together, the label beside the icon at its own width.
        int flags = Qt::TextShowMnemonic | Qt::AlignVCenter;
        QRect textRect = content;
        if (!icon().isNull()) {
            const QFontMetrics metrics(font_);
            const int textWidth = text().isEmpty() ? 0 : metrics.boundingRect(content, flags, text()).width();
            // run is the width of the icon and label together; centring it places the icon, e.g.
            // 120 px of content, a 20 px icon and 50 px of text give a run of 74 and the icon at x
            // + 23.
            const int run = look_.iconSize + (text().isEmpty() ? 0 : textWidth + kIconGap);
            QRect iconRect(content.x() + (content.width() - run) / 2,
                           content.y() + (content.height() - look_.iconSize) / 2, look_.iconSize,
                           look_.iconSize);
            // visualRect mirrors the icon's place when the layout is right to left, and the label
            // then sits past the icon on the far side, so it follows the icon in either direction.
            iconRect = QStyle::visualRect(layoutDirection(), content, iconRect);
            if (layoutDirection() == Qt::RightToLeft)
                textRect.setRight(iconRect.left() - kIconGap);
            else
                textRect.setLeft(iconRect.left() + iconRect.width() + kIconGap);
            flags |= Qt::AlignLeft;
            icon().paint(&painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        } else {
            flags |= Qt::AlignHCenter;
        }
        if (!text().isEmpty()) {
            painter.setFont(font_);
            painter.setPen(!enabled && look_.disabledInk.isValid() ? look_.disabledInk : look_.text.color);
            painter.drawText(textRect, flags, text());
        }
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            update();
        QPushButton::changeEvent(event);
    }

private:
    static constexpr int kIconGap = 4;

    ButtonStyle look_;
    QFont font_;
};

} // namespace

QPushButton* glyphButton(kit::Glyph glyph, const QString& text, const QString& style, QWidget* parent,
                         QColor color) {
    const AppTheme& theme = getLightTheme();
    ButtonStyle look = theme.styles.glyphFilled;
    // Any other name, the empty one included, keeps the filled look.
    if (style == QLatin1String("tonal"))
        look = theme.styles.glyphTonal;
    else if (style == QLatin1String("outlined"))
        look = theme.styles.glyphOutlined;
    else if (style == QLatin1String("text"))
        look = theme.styles.glyphText;
    if (!color.isValid())
        color = style.isEmpty() ? theme.colorScheme.onPrimary : theme.colorScheme.primary;
    look.text.color = color;
    // Only a look that has a border takes the colour for its border too.
    if (look.borderWidth > 0)
        look.border = color;
    auto* button = new GlyphButton(look, text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(kit::glyphIcon(glyph, color));
    return button;
}

} // namespace orvane
