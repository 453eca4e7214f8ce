/*
 * A tappable revenue card on a diagonal gradient. The constructor lays out a header row, the
 * amount and a fixed note. setAmount formats the figure, and a click pushes the revenue route on
 * the navigator found from the card. amount_ is the only label kept, so setAmount and amountText
 * work on it alone.
 */
#include "presentation/components/dashboard/dashboard_revenue_card.h"

#include "presentation/components/surface_label.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

DashboardRevenueCard::DashboardRevenueCard(std::optional<double> amount, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("revenueCard"));
    setCursor(Qt::PointingHandCursor);
    // The labels take their ink from WindowText, as labels elsewhere: under a button they would
    // take ButtonText.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    // Fixed vertically: the card keeps its layout's height and stretches only across.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const AppTheme& theme = getLightTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    column->addLayout(buildHeader(theme));
    amount_ = new QLabel(this);
    amount_->setObjectName(QStringLiteral("revenueAmount"));
    amount_->setAlignment(leadingAlignment(amount_));
    applyTextStyle(amount_, theme, theme.styles.darkCardFigure);
    column->addWidget(amount_);
    auto* updated = new QLabel(AppStrings::dashboardUpdatedJustNow(), this);
    applyTextStyle(updated, theme, theme.styles.darkCardFaintNote);
    column->addWidget(updated);
    // Runs after amount_ exists, so the first text comes from the same formatting as later
    // updates.
    setAmount(amount);
    // The navigator is looked up from the card on each click rather than stored at construction.
    connect(this, &QAbstractButton::clicked, this,
            [this] { kit::Navigator::of(this).push(QStringLiteral("/restaurant/revenue")); });
}

QLayout* DashboardRevenueCard::buildHeader(const AppTheme& theme) {
    const NamedStyles& s = theme.styles;
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* money = new SurfaceLabel(s.darkCardIconGround, this);
    money->setPixmap(kit::glyphPixmap(kit::Glyph::Payments, 24, s.darkCardInk));
    money->setFixedSize(44, 44);
    money->setAlignment(Qt::AlignCenter);
    top->addWidget(money);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(AppStrings::dashboardTotalRevenue(), this);
    applyTextStyle(title, theme, s.darkCardTitle);
    auto* subtitle = new QLabel(AppStrings::dashboardTodaysSalesOverview(), this);
    applyTextStyle(subtitle, theme, s.darkCardNote);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    // The titles take stretch 1, pushing the trend icon to the far end of the row.
    top->addLayout(titles, 1);
    auto* trend = new QLabel(this);
    trend->setPixmap(kit::glyphPixmap(kit::Glyph::TrendingUp, 24, s.darkCardInk));
    top->addWidget(trend, 0, Qt::AlignTop);
    return top;
}

void DashboardRevenueCard::setAmount(std::optional<double> amount) {
    // A missing amount shows as zero Afghani.
    amount_->setText(Formatting::toAfghaniString(amount.value_or(0)));
}

QString DashboardRevenueCard::amountText() const {
    return amount_->text();
}

void DashboardRevenueCard::paintEvent(QPaintEvent*) {
    const NamedStyles& s = getLightTheme().styles;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The whole rectangle is rounded, with no half-pixel inset, because this card paints no border
    // line.
    card.addRoundedRect(QRectF(rect()), s.darkCardRadius, s.darkCardRadius);
    // The gradient runs corner to corner, with the edge colour at both ends and the middle colour
    // halfway along the diagonal.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, s.darkCardEdge);
    gradient.setColorAt(0.5, s.darkCardMiddle);
    gradient.setColorAt(1, s.darkCardEdge);
    painter.fillPath(card, gradient);
}

} // namespace orvane
