/*
 * Paints raised pill buttons whose icon and label are centred together, and builds the app's
 * full-width button with a busy state. drawIconBesideLabel measures the label, cuts it to the room
 * left after the icon, the gap and an 8-pixel margin, and swaps their order for right to left;
 * paintIconBesideLabel and AppElevatedButton::paintEvent both use it. The elevated button leaves
 * painting to PillButton when it has no icon. setLoading swaps the label for the spinner and
 * disables the button, and the click handler also checks the busy flag.
 */
#include "presentation/components/app_elevated_button.h"

#include "presentation/components/loading_state.h"
#include "presentation/components/surface_box.h"
#include "presentation/themes/app_theme.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// The icon and the label side by side in rect, centred together, the icon first in the reading
// direction.
void drawIconBesideLabel(QPainter& painter, const QRect& rect, const QIcon& icon, QSize iconSize,
                         const QString& text, bool enabled, bool rightToLeft, const QColor& ink) {
    constexpr int kGap = 8;
    const QSize glyph = icon.isNull() ? QSize(0, 0) : iconSize;
    // The gap is kept only when both an icon and a label are present, so a lone icon or a lone
    // label is centred exactly.
    const int gap = icon.isNull() || text.isEmpty() ? 0 : kGap;
    const QFontMetricsF metrics(painter.font());
    const int width = rect.width();
    // Whole pixels, rounded up: a label measured a fraction short would lose its last letters.
    const int needed = int(std::ceil(metrics.horizontalAdvance(text))) + 2;
    // Example: width 200, icon 20, gap 8 gives 164 of room; a label needing 100 keeps 100, and
    // start is left + (200 - 128) / 2 = 36, so left to right the icon is at 36 and the text at 64,
    // right to left the text at 36 and the icon at 144.
    const int available = std::max(0, width - glyph.width() - gap - 8);
    const int textWidth = std::min(needed, available);
    const int start = rect.left() + (width - (glyph.width() + gap + textWidth)) / 2;
    const QRect iconRect(rightToLeft ? start + textWidth + gap : start,
                         rect.top() + (rect.height() - glyph.height()) / 2, glyph.width(), glyph.height());
    const QRect textRect(rightToLeft ? start : start + glyph.width() + gap, rect.top(), textWidth,
                         rect.height());
    if (!icon.isNull())
        icon.paint(&painter, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    painter.setPen(ink);
    // The label is elided only when it needs more than the room; otherwise it is drawn whole in
    // its measured width.
    painter.drawText(textRect, Qt::AlignCenter,
                     needed <= available ? text : metrics.elidedText(text, Qt::ElideRight, textWidth));
}

} // namespace

void paintIconBesideLabel(QAbstractButton& button, const QStyleOptionButton& option,
                          const SurfaceStyle& surface, const QColor& ink) {
    QStylePainter painter(&button);
    paintSurface(painter, QRectF(button.rect()), surface);
    // The focus frame takes its rectangle from the style's own focus area for push buttons, drawn
    // over the surface and under the content.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(&button);
        focus.rect = button.style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, &button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    painter.setFont(button.font());
    drawIconBesideLabel(painter, button.rect(), option.icon, option.iconSize, option.text, button.isEnabled(),
                        button.layoutDirection() == Qt::RightToLeft, ink);
}

AppElevatedButton::AppElevatedButton(std::function<void()> onPressed, const QString& label, bool isLoading,
                                     QWidget* parent)
    : PillButton(getLightTheme().styles.raisedPill, parent)
    , onPressed_(std::move(onPressed))
    , label_(label) {
    setObjectName(QStringLiteral("appElevatedButton"));
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 2);
    shadow->setColor(getLightTheme().styles.shadow);
    setGraphicsEffect(shadow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new LoadingState(this, 24);
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
    // The action is skipped while busy even if the button has been enabled again in the meantime.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!loading_ && onPressed_)
            onPressed_();
    });
    // Called last: setLoading uses the spinner, which must already exist.
    setLoading(isLoading);
}

void AppElevatedButton::paintEvent(QPaintEvent* event) {
    if (icon().isNull()) {
        PillButton::paintEvent(event);
        return;
    }
    // With an icon, the pair is laid out as on the app's other raised buttons that carry one.
    QPainter painter(this);
    const ButtonStyle& pill = look();
    // A disabled button keeps the normal fill when the style gives no valid disabled fill; the ink
    // below follows the same rule.
    const QColor fill = isEnabled() || !pill.disabledFill.isValid() ? pill.fill : pill.disabledFill;
    paintSurface(painter, QRectF(rect()), SurfaceStyle{fill, pill.border, pill.borderWidth, pill.radius});
    painter.setFont(font());
    const QColor ink = !isEnabled() && pill.disabledInk.isValid() ? pill.disabledInk : pill.text.color;
    drawIconBesideLabel(painter, rect(), icon(), QSize(pill.iconSize, pill.iconSize), text(), isEnabled(),
                        layoutDirection() == Qt::RightToLeft, ink);
}

// The label is kept in label_ so clearing the text while busy can be undone when loading ends.
void AppElevatedButton::setLoading(bool loading) {
    loading_ = loading;
    setText(loading ? QString() : label_);
    spinner_->setVisible(loading);
    setEnabled(!loading);
}

} // namespace orvane
