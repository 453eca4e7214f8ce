/*
 * Builds a tappable counter card. The constructor lays out the top row (icon, then badge or dot)
 * and the figures, keeping the labels in members so setCount and setBadge can change them later.
 * resizeEvent fills in the elided title, and paintEvent draws the card with a border tinted in its
 * colour. params_ holds the current values, so each setter updates both the stored value and its
 * label.
 */
#include "presentation/components/dashboard/dashboard_order_status_card.h"

#include "presentation/components/surface_box.h"
#include "presentation/components/surface_label.h"
#include "presentation/components/text_alignment.h"
#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

DashboardOrderStatusCard::DashboardOrderStatusCard(Params params, QWidget* parent)
    : QAbstractButton(parent)
    , params_(std::move(params)) {
    const AppTheme& theme = getLightTheme();
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(128);
    // The labels take their ink from WindowText, as labels elsewhere: under a button they would
    // take ButtonText.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    // As tall as the row's tallest card: one row, one height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(8);
    // buildTop creates badge_ and dot_ before its own call to setBadge, which writes to both.
    column->addLayout(buildTop(theme));
    buildFigures(theme, column);
    column->addStretch(1);
    if (params_.onTap)
        connect(this, &QAbstractButton::clicked, this, [run = params_.onTap] { run(); });
}

QLayout* DashboardOrderStatusCard::buildTop(const AppTheme& theme) {
    const NamedStyles& s = theme.styles;
    auto* top = new QHBoxLayout;
    auto* iconBox = new SurfaceLabel(s.metricIconGround.of(params_.color), this);
    iconBox->setFixedSize(40, 40);
    iconBox->setAlignment(Qt::AlignCenter);
    iconBox->setPixmap(kit::glyphPixmap(params_.icon, 22, params_.color));
    top->addWidget(iconBox);
    top->addStretch(1);
    badge_ = new SurfaceLabel(theme, s.countBadge, this);
    badge_->setObjectName(QStringLiteral("countBadge"));
    badge_->setAlignment(Qt::AlignCenter);
    badge_->setMinimumWidth(24);
    dot_ = new SurfaceBox(s.statusDot.of(params_.color), this);
    dot_->setObjectName(QStringLiteral("countDot"));
    dot_->setFixedSize(10, 10);
    // Badge and dot both exist now, so the initial badge decides which of the two shows.
    setBadge(params_.badge);
    top->addWidget(badge_, 0, Qt::AlignTop);
    top->addWidget(dot_, 0, Qt::AlignTop);
    return top;
}

void DashboardOrderStatusCard::buildFigures(const AppTheme& theme, QVBoxLayout* column) {
    count_ = new QLabel(QString::number(params_.count), this);
    count_->setObjectName(QStringLiteral("countValue"));
    count_->setAlignment(leadingAlignment(count_));
    applyTextStyle(count_, theme, theme.styles.metricFigure);
    column->addWidget(count_);
    // The title starts empty; resizeEvent writes the elided text once the card has a width.
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("countTitle"));
    applyTextStyle(title_, theme, theme.styles.metricLabel);
    // A minimum of 10 takes the place of the label's text-based minimum, so a long title does not
    // widen the card.
    title_->setMinimumWidth(10);
    title_->setAlignment(leadingAlignment(title_));
    column->addWidget(title_);
}

void DashboardOrderStatusCard::setCount(qint64 count) {
    params_.count = count;
    count_->setText(QString::number(count));
}

void DashboardOrderStatusCard::setBadge(std::optional<qint64> badge) {
    params_.badge = badge;
    // No badge, 0 or a negative number shows the dot instead; a badge of 3 shows "3".
    const bool showBadge = badge && *badge >= 1;
    badge_->setText(showBadge ? QString::number(*badge) : QString());
    badge_->setVisible(showBadge);
    dot_->setVisible(!showBadge);
}

QString DashboardOrderStatusCard::badgeText() const {
    // isVisibleTo(this) tests against the card rather than the screen, so the answer holds before
    // the card is shown.
    return badge_->isVisibleTo(this) ? badge_->text() : QString();
}

QString DashboardOrderStatusCard::countText() const {
    return count_->text();
}

// The 32 pixels taken off are the column's 16-pixel left and right margins: a 200-wide card leaves
// 168 pixels for the title.
void DashboardOrderStatusCard::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // One line, cut with an ellipsis where the card leaves too little room.
    const QString text =
        title_->fontMetrics().elidedText(params_.title, Qt::ElideRight, qMax(0, width() - 32));
    if (title_->text() != text)
        title_->setText(text);
}

void DashboardOrderStatusCard::paintEvent(QPaintEvent*) {
    const NamedStyles& s = getLightTheme().styles;
    SurfaceStyle card = s.metricCard;
    // While pressed only the fill changes; the border keeps the card's colour.
    if (isDown())
        card.fill = s.metricCardPressed;
    card.border = params_.color;
    // The border is the card's colour at the theme's line opacity.
    card.border.setAlphaF(float(s.metricCardLine));
    QPainter painter(this);
    // The line's middle runs one pixel in from the edge.
    paintSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), card);
}

} // namespace orvane
