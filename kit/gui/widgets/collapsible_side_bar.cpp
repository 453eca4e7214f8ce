/*
 * Keeps a side bar's selection and open state in SideBarController and animates
 * CollapsibleSideBar's width to follow it. A toggle click goes to the controller; its
 * extendedChanged drives follow, which animates the fixed width, reports the progress through
 * extensionChanged and reports the end through settled. A bar given no controller makes and owns
 * its own.
 */
#include "kit/gui/widgets/collapsible_side_bar.h"

#include "kit/gui/widgets/glyph.h"

#include <QEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kit {

SideBarController::SideBarController(int itemCount, QObject* parent)
    : QObject(parent)
    , itemCount_(std::max(0, itemCount)) {}

void SideBarController::setItemCount(int count) {
    itemCount_ = std::max(0, count);
}

// Returns true for an index that is already selected; the signal fires only on a real change.
bool SideBarController::selectIndex(int index) {
    if (index < 0 || index >= itemCount_)
        return false;
    if (index != selected_) {
        selected_ = index;
        emit selectedIndexChanged(index);
    }
    return true;
}

void SideBarController::setExtended(bool extended) {
    // Repeating the current state does not restart the animation.
    if (extended == extended_)
        return;
    extended_ = extended;
    emit extendedChanged(extended);
}

CollapsibleSideBar::CollapsibleSideBar(SideBarController* controller, const SideBarStyle& style,
                                       QWidget* parent)
    : QWidget(parent)
    , controller_(controller ? controller : new SideBarController(0, this))
    , style_(style)
    , layout_(new QVBoxLayout(this))
    , toggle_(new QToolButton(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout_->setContentsMargins(0, 0, 0, 8);
    layout_->setSpacing(0);
    layout_->addStretch(1);
    toggle_->setObjectName(QStringLiteral("sideBarToggle"));
    toggle_->setAutoRaise(true);
    toggle_->setIconSize(QSize(24, 24));
    toggle_->setFocusPolicy(Qt::StrongFocus);
    layout_->addWidget(toggle_, 0, Qt::AlignHCenter);
    connect(toggle_, &QToolButton::clicked, controller_, &SideBarController::toggle);

    // a bar built from a kept controller starts at its width, without animating there
    setFixedWidth(controller_->isExtended() ? style_.extendedWidth : style_.collapsedWidth);
    animation_.setEasingCurve(QEasingCurve::InOutCubic);
    // Each animation step sets the width; extension() then reads its progress back from that
    // width.
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        setFixedWidth(value.toInt());
        emit extensionChanged(extension());
    });
    connect(&animation_, &QVariantAnimation::finished, this, [this] {
        if (controller_)
            emit settled(controller_->isExtended());
    });
    connect(controller_, &SideBarController::extendedChanged, this, &CollapsibleSideBar::follow);
    showToggleArrow();
}

void CollapsibleSideBar::setContent(QWidget* content) {
    if (content_) {
        layout_->removeWidget(content_);
        content_->deleteLater();
    }
    content_ = content;
    if (content_)
        layout_->insertWidget(0, content_, 1);
    // the stretch under the content keeps the toggle at the bottom while there is no content
    layout_->setStretch(content_ ? 1 : 0, content_ ? 0 : 1);
}

qreal CollapsibleSideBar::extension() const {
    const int span = style_.extendedWidth - style_.collapsedWidth;
    if (span == 0)
        return controller_ && controller_->isExtended() ? 1 : 0;
    // Example with widths 70 and 230: a width of 150 gives 80/160 = 0.5.
    return std::clamp(qreal(width() - style_.collapsedWidth) / span, 0.0, 1.0);
}

bool CollapsibleSideBar::toggleArrowPointsRight() const {
    const bool extended = controller_ && controller_->isExtended();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // forward points along the reading direction, backward against it
    return extended ? rtl : !rtl;
}

void CollapsibleSideBar::follow(bool extended) {
    // stop() does not emit finished, so reversing halfway gives a single settled signal, and
    // starting from the current width avoids a jump.
    animation_.stop();
    animation_.setStartValue(width());
    animation_.setEndValue(extended ? style_.extendedWidth : style_.collapsedWidth);
    animation_.setDuration(style_.durationMs);
    showToggleArrow();
    animation_.start();
}

void CollapsibleSideBar::showToggleArrow() {
    const bool extended = controller_ && controller_->isExtended();
    // The forward glyph shows while collapsed; the extended property is set for style sheet
    // selectors.
    toggle_->setIcon(QIcon(directedGlyphPixmap(Glyph::ArrowForward, !extended, layoutDirection(), 24,
                                               style_.toggleIcon, devicePixelRatioF())));
    toggle_->setProperty("extended", extended);
}

void CollapsibleSideBar::paintEvent(QPaintEvent*) {
    // A fully transparent background paints nothing.
    if (style_.background.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), style_.background);
}

void CollapsibleSideBar::changeEvent(QEvent* event) {
    // The arrow depends on the direction, so it is redrawn when the direction changes.
    if (event->type() == QEvent::LayoutDirectionChange)
        showToggleArrow();
    QWidget::changeEvent(event);
}

} // namespace kit
