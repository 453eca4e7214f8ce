#include "presentation/components/dashboard/dashboard_revenue_card.h"

#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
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

namespace {
QLabel* whiteIcon(kit::Glyph glyph, int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(kit::glyphPixmap(glyph, size, Qt::white));
    return icon;
}
} // namespace

DashboardRevenueCard::DashboardRevenueCard(std::optional<double> amount, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("revenueCard"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* money = whiteIcon(kit::Glyph::Payments, 24, this);
    money->setFixedSize(44, 44);
    money->setAlignment(Qt::AlignCenter);
    money->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 0.15); border-radius: 12px;"));
    top->addWidget(money);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(AppStrings::dashboardTotalRevenue(), this);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: bold;"));
    auto* subtitle = new QLabel(AppStrings::dashboardTodaysSalesOverview(), this);
    subtitle->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.7); font-size: 12px;"));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    top->addLayout(titles, 1);
    top->addWidget(whiteIcon(kit::Glyph::TrendingUp, 24, this), 0, Qt::AlignTop);
    column->addLayout(top);
    amount_ = new QLabel(this);
    amount_->setObjectName(QStringLiteral("revenueAmount"));
    amount_->setAlignment(leadingAlignment(amount_));
    amount_->setStyleSheet(QStringLiteral("color: white; font-size: 30px; font-weight: 800;"));
    column->addWidget(amount_);
    auto* updated = new QLabel(AppStrings::dashboardUpdatedJustNow(), this);
    updated->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.6); font-size: 12px;"));
    column->addWidget(updated);
    setAmount(amount);
    connect(this, &QAbstractButton::clicked, this,
            [this] { kit::Navigator::of(this).push(QStringLiteral("/restaurant/revenue")); });
}

void DashboardRevenueCard::setAmount(std::optional<double> amount) {
    amount_->setText(Formatting::toAfghaniString(amount.value_or(0)));
}

QString DashboardRevenueCard::amountText() const {
    return amount_->text();
}

void DashboardRevenueCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 20, 20);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(0.5, QColor(0x33, 0x33, 0x33));
    gradient.setColorAt(1, Qt::black);
    painter.fillPath(card, gradient);
}

} // namespace orvane
