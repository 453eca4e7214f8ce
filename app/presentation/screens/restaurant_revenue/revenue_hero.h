#pragma once

#include "domain/vendor/vendor_overview.h"

#include <QWidget>

class QBoxLayout;
class QLayout;

namespace orvane {

struct AppTheme;

// The header of the revenue report: the month's title and its three money figures.
class RevenueHero : public QWidget {
    Q_OBJECT
public:
    // wide: the window is at least 960 wide (cards side by side, the large icon shown).
    RevenueHero(const VendorOverview& overview, bool wide, QWidget* parent = nullptr);

private:
    QLayout* buildHeader(const AppTheme& theme, bool wide);
    void buildFigures(const VendorOverview& overview, bool wide, QBoxLayout* column);
};

} // namespace orvane
