/*
 * Builds the report's header widget: a title with the current month's name and a description, then
 * one card per money figure (monthly sales, today's sales, platform share). With wide set, the
 * cards are 260 wide in a flow layout and a large faded trend icon sits beside the titles;
 * otherwise the cards stack full-width in the column. Everything is built once in the constructor
 * and the widget keeps no state afterwards.
 */
#include "presentation/screens/restaurant_revenue/revenue_hero.h"

#include "presentation/components/surface_box.h"
#include "presentation/components/surface_label.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/restaurant_revenue/revenue_figures.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/gui/widgets/flow_layout.h>
#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Makes one figure card owned by parent: a 52-square ground tinted from the primary colour holding
// a 28 glyph, and the label over its already formatted value.
QWidget* statCard(const QString& label, const QString& value, kit::Glyph glyph, bool wide, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    const NamedStyles& s = theme.styles;
    auto* card = new SurfaceBox(s.sectionCard, parent);
    card->setObjectName(QStringLiteral("revenueStatCard"));
    card->setContentsMargins(QMargins(1, 1, 1, 1) * s.sectionCard.borderWidth); // inside the line
    if (wide)
        card->setFixedWidth(260);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto* icon = new SurfaceLabel(s.figureIconGround.of(theme.colorScheme.primary), card);
    icon->setFixedSize(52, 52);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(kit::glyphPixmap(glyph, 28, theme.colorScheme.primary));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new QLabel(label, card);
    name->setObjectName(QStringLiteral("statLabel"));
    name->setWordWrap(true);
    applyTextStyle(name, theme, s.secondaryText);
    // Word wrap plus this cap lets a long label take at most two lines (two line spacings plus 2
    // px) above the value.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(name);
    auto* figure = new QLabel(value, card);
    figure->setObjectName(QStringLiteral("statValue"));
    applyTextStyle(figure, theme, s.figureValue);
    texts->addWidget(figure);
    row->addLayout(texts, 1);
    return card;
}

} // namespace

RevenueHero::RevenueHero(const VendorOverview& overview, bool wide, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("revenueHero"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addLayout(buildHeader(getLightTheme(), wide));
    buildFigures(overview, wide, column);
}

QLayout* RevenueHero::buildHeader(const AppTheme& theme, bool wide) {
    const NamedStyles& s = theme.styles;
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    // The month comes from the clock when the hero is built, not from the overview, so the name
    // changes only when the hero is rebuilt.
    auto* title = new QLabel(AppStrings::restaurantRevenueHeroTitle() + QStringLiteral(" (") +
                                 Formatting::getMonthName(QDateTime::currentDateTime()) + QLatin1Char(')'),
                             this);
    title->setObjectName(QStringLiteral("heroTitle"));
    title->setWordWrap(true);
    applyTextStyle(title, theme, s.reportTitle);
    titles->addWidget(title);
    auto* description = new QLabel(AppStrings::restaurantRevenueHeroDescription(), this);
    description->setObjectName(QStringLiteral("heroDescription"));
    description->setWordWrap(true);
    applyTextStyle(description, theme, s.secondaryText);
    titles->addWidget(description);
    header->addLayout(titles, 1);
    if (wide) {
        QColor faded = theme.colorScheme.primary;
        // reportIconOpacity becomes the colour's alpha, so the glyph itself is painted faded.
        faded.setAlphaF(float(s.reportIconOpacity));
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("heroIcon"));
        icon->setPixmap(kit::glyphPixmap(kit::Glyph::TrendingUp, 60, faded));
        header->addWidget(icon, 0, Qt::AlignTop);
    }
    return header;
}

void RevenueHero::buildFigures(const VendorOverview& overview, bool wide, QBoxLayout* column) {
    // The three figures in display order; each becomes one card with its amount in whole Afghani
    // through formatCurrency.
    const struct {
        QString label;
        qint64 amount;
        kit::Glyph glyph;
    } figures[] = {
        {AppStrings::restaurantRevenueMonthlySales(), overview.monthlySaleAmount, kit::Glyph::CalendarMonth},
        {AppStrings::restaurantRevenueTodaySales(), overview.todaySaleAmount, kit::Glyph::Today},
        {AppStrings::restaurantRevenuePlatformShare(), overview.platformShare, kit::Glyph::PieChart},
    };
    if (wide) {
        // Created without a parent and taken over by column through addLayout.
        auto* cards = new kit::FlowLayout(nullptr, 16, 16);
        for (const auto& figure : figures)
            cards->addWidget(statCard(figure.label, formatCurrency(figure.amount), figure.glyph, true, this));
        column->addLayout(cards);
    } else {
        // Narrow: the cards are added straight to the column, one under another, at its 16
        // spacing.
        for (const auto& figure : figures)
            column->addWidget(
                statCard(figure.label, formatCurrency(figure.amount), figure.glyph, false, this));
    }
}

} // namespace orvane
