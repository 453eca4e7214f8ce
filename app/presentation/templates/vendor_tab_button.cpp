/*
 * Paints a restaurant tab by hand. Each tab has a rounded highlight whose strength follows
 * selection_, a 20 px icon and, when labelShown_, the label. Icon and label are centred as one
 * group and mirrored for right-to-left. setSelected() runs a 250 ms animation forwards or
 * backwards, and every step repaints; paintEvent uses the running value, or 0 or 1 when the
 * animation is idle. The approval badge is a child label that placeBadge() moves to the icon's
 * upper end corner after each resize and each change of label display.
 */
#include "presentation/templates/vendor_tab_button.h"

#include "presentation/components/badge_label.h"
#include "presentation/themes/app_theme.h"

#include <QPainter>

namespace orvane {

namespace {

constexpr int kTabHeight = 48;
constexpr int kBadge = 16;

// Blends each channel, alpha included, in a straight line. t = 0 gives from, t = 1 gives to, and t
// = 0.5 gives the midpoint.
QColor mix(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(
        from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
        from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

} // namespace

VendorTabButton::VendorTabButton(const VendorTabEntry& entry, QWidget* parent)
    : QAbstractButton(parent)
    , entry_(entry) {
    setObjectName(QStringLiteral("vendorTab"));
    setProperty("path", entry_.path);
    setText(entry_.label);
    setCursor(Qt::PointingHandCursor);
    // Tabs stretch to share the row's width but keep a fixed 48 px height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kTabHeight);
    selection_.setDuration(250);
    selection_.setStartValue(0.0);
    selection_.setEndValue(1.0);
    connect(&selection_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    badge_ = new BadgeLabel(getLightTheme().styles.approvalBadge, this);
    badge_->setText(QStringLiteral("!"));
    badge_->setObjectName(QStringLiteral("approvalBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setFixedSize(kBadge, kBadge);
    // Clicks on the badge pass through to the tab under it.
    badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge_->hide();
}

void VendorTabButton::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    selection_.stop();
    // Forwards runs toward 1 (selected), backwards toward 0. Setting the same value again returns
    // before touching the animation.
    selection_.setDirection(selected ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    selection_.start();
    update();
}

void VendorTabButton::setLabelShown(bool shown) {
    if (shown == labelShown_)
        return;
    labelShown_ = shown;
    // sizeHint() depends on labelShown_, so the layout must ask again.
    updateGeometry();
    placeBadge();
    update();
}

QWidget* VendorTabButton::badge() const {
    return badge_;
}

void VendorTabButton::setBadge(bool shown) {
    badge_->setVisible(shown);
}

QSize VendorTabButton::sizeHint() const {
    // For example, a label advancing 60 px gives 24 + 20 + 68 = 112 px. With labels hidden the
    // hint is 44 px.
    const int label = labelShown_ ? fontMetrics().horizontalAdvance(entry_.label) + 8 : 0;
    return {24 + 20 + label, kTabHeight};
}

void VendorTabButton::resizeEvent(QResizeEvent*) {
    placeBadge();
}

void VendorTabButton::placeBadge() {
    // At the icon's upper end corner.
    const int labelWidth = labelShown_ ? fontMetrics().horizontalAdvance(entry_.label) + 8 : 0;
    // For example, at 100 px wide with a 68 px label part, contentLeft = (100 − 20 − 68) / 2 = 6.
    // Left to right, the badge goes to x = 6 + 20 − 8 = 18. Right to left, the icon starts at 74
    // and the badge at 66, always 4 px from the top.
    const int contentLeft = (width() - 20 - labelWidth) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconLeft = rtl ? width() - contentLeft - 20 : contentLeft;
    badge_->move(iconLeft + (rtl ? -kBadge / 2 : 20 - kBadge / 2), 4);
}

void VendorTabButton::paintEvent(QPaintEvent*) {
    const AppTheme& theme = getLightTheme();
    // Uses the animated value mid-change; otherwise the end value that matches selected_.
    const qreal t = selection_.state() == QAbstractAnimation::Running ? selection_.currentValue().toReal()
                                                                      : (selected_ ? 1.0 : 0.0);
    const QColor primary = theme.colorScheme.primary;
    const QColor foreground = mix(theme.colorScheme.onSurfaceVariant, primary, t);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = primary;
    // The highlight fades in with t, up to 12% of the primary colour, and is fully clear when
    // unselected.
    background.setAlphaF(0.12 * t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 10, 10);
    // The hover veil shows on unselected tabs and during the animation, but not on a fully
    // selected one.
    if (underMouse() && t < 1) {
        painter.setBrush(theme.styles.hoverVeil);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 4, -2, -4), 10, 10);
    }
    TextStyle label = theme.styles.tabLabel;
    // The selected label is demi-bold, and the label's width below is measured in that bolder
    // font.
    if (selected_)
        label.weight = QFont::DemiBold;
    const QFont labelFont = theme.font(label);
    const int labelWidth = labelShown_ ? QFontMetrics(labelFont).horizontalAdvance(entry_.label) + 8 : 0;
    const int contentLeft = (width() - 20 - labelWidth) / 2;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int iconLeft = rtl ? width() - contentLeft - 20 : contentLeft;
    painter.drawPixmap(iconLeft, (height() - 20) / 2, kit::glyphPixmap(entry_.icon, 20, foreground));
    if (labelShown_) {
        painter.setFont(labelFont);
        painter.setPen(foreground);
        // The label box is labelWidth − 8 wide, the 8 being the gap. Left to right it starts 28 px
        // after contentLeft (20 px icon plus 8 px gap). Right to left it starts at contentLeft,
        // with the icon to its right. AlignAbsolute keeps AlignLeft literal in both directions.
        const QRect labelRect(rtl ? contentLeft : contentLeft + 28, 0, labelWidth - 8, height());
        painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignAbsolute | Qt::AlignLeft, entry_.label);
    }
}

} // namespace orvane
