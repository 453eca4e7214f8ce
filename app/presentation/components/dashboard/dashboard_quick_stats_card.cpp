/*
 * Shows two figure tiles under a titled heading. The constructor builds each tile through tile(),
 * which passes the value label back through an out-parameter into completionRate_ or
 * averageOrderValue_. setFigures can then change just the two numbers without rebuilding anything.
 * paintEvent draws the soft panel behind it all.
 */
#include "presentation/components/dashboard/dashboard_quick_stats_card.h"

#include "presentation/components/surface_box.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orvane {

namespace {
// The tile and its value's label.
QWidget* tile(const QString& objectName, const QString& label, const QString& value, kit::Glyph glyph,
              const QColor& tint, QWidget* parent, QLabel** valueLabel) {
    // Builds one tinted tile of icon, wrapping caption and value, and stores the value label in
    // *valueLabel, which must point to writable storage.
    const AppTheme& theme = getLightTheme();
    auto* box = new SurfaceBox(theme.styles.statTile.of(tint), parent);
    box->setObjectName(objectName);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    auto* icon = new QLabel(box);
    icon->setPixmap(kit::glyphPixmap(glyph, 22, tint));
    column->addWidget(icon);
    auto* caption = new QLabel(label, box);
    caption->setWordWrap(true);
    // The caption wraps, so a long translation grows the tile downward rather than widening it.
    applyTextStyle(caption, theme, theme.styles.statTileCaption);
    column->addWidget(caption);
    auto* number = new QLabel(value, box);
    // The value label is named after its tile plus "Value", e.g. "completionRateValue".
    number->setObjectName(objectName + QStringLiteral("Value"));
    number->setAlignment(leadingAlignment(number));
    applyTextStyle(number, theme, theme.styles.statTileValue);
    column->addWidget(number);
    *valueLabel = number;
    return box;
}
} // namespace

DashboardQuickStatsCard::DashboardQuickStatsCard(const QString& completionRate,
                                                 const QString& averageOrderValue, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("quickStatsCard"));
    const AppTheme& theme = getLightTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    auto* heading = new QHBoxLayout;
    auto* title = new QLabel(AppStrings::dashboardPerformanceMetrics(), this);
    applyTextStyle(title, theme, theme.textTheme.titleLarge);
    // The title's stretch of 1 pushes the icon to the end of the row.
    heading->addWidget(title, 1);
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::Analytics, 22, theme.colorScheme.primary));
    heading->addWidget(icon);
    column->addLayout(heading);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // Both tiles get stretch 1, so they share the row's width equally.
    tiles->addWidget(tile(QStringLiteral("completionRate"), AppStrings::dashboardCompletionRate(),
                          completionRate, kit::Glyph::CheckCircle, theme.colorScheme.primary, this,
                          &completionRate_),
                     1);
    tiles->addWidget(tile(QStringLiteral("averageOrderValue"), AppStrings::dashboardAvgOrderValue(),
                          averageOrderValue, kit::Glyph::Payments, theme.colorScheme.secondary, this,
                          &averageOrderValue_),
                     1);
    column->addLayout(tiles);
}

// Relies on the constructor having set both labels; only their text is replaced.
void DashboardQuickStatsCard::setFigures(const QString& completionRate, const QString& averageOrderValue) {
    completionRate_->setText(completionRate);
    averageOrderValue_->setText(averageOrderValue);
}

void DashboardQuickStatsCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The line's middle runs one pixel in from the edge.
    paintSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), getLightTheme().styles.softPanel);
}

} // namespace orvane
