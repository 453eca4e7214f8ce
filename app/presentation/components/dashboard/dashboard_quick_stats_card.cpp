#include "presentation/components/dashboard/dashboard_quick_stats_card.h"

#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

namespace {
QWidget* tile(const QString& objectName, const QString& label, const QString& value, kit::Glyph glyph,
              const QColor& tint, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                           .arg(objectName, cssColor(tint, 0.08), cssColor(tint, 0.2)));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    auto* icon = new QLabel(box);
    icon->setPixmap(kit::glyphPixmap(glyph, 22, tint));
    column->addWidget(icon);
    auto* caption = new QLabel(label, box);
    caption->setWordWrap(true);
    caption->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;")
                               .arg(getLightTheme().colorScheme.onSurfaceVariant.name()));
    column->addWidget(caption);
    auto* number = new QLabel(value, box);
    number->setObjectName(objectName + QStringLiteral("Value"));
    number->setAlignment(leadingAlignment(number));
    number->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 800; color: black;"));
    column->addWidget(number);
    return box;
}
} // namespace

DashboardQuickStatsCard::DashboardQuickStatsCard(const QString& completionRate,
                                                 const QString& averageOrderValue, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("quickStatsCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(AppStrings::dashboardPerformanceMetrics(), this);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: black;"));
    heading->addWidget(title, 1);
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::Analytics, 22, getLightTheme().colorScheme.primary));
    heading->addWidget(icon);
    column->addLayout(heading);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(tile(QStringLiteral("completionRate"), AppStrings::dashboardCompletionRate(),
                          completionRate, kit::Glyph::CheckCircle, getLightTheme().colorScheme.primary, this),
                     1);
    tiles->addWidget(tile(QStringLiteral("averageOrderValue"), AppStrings::dashboardAvgOrderValue(),
                          averageOrderValue, kit::Glyph::Payments, getLightTheme().colorScheme.secondary,
                          this),
                     1);
    column->addLayout(tiles);
}

void DashboardQuickStatsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
    painter.fillPath(card, Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1));
    painter.drawPath(card);
}

} // namespace orvane
