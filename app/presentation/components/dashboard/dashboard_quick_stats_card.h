#pragma once

#include <QWidget>

namespace orvane {

// The completion rate and the average order value side by side under one heading.
class DashboardQuickStatsCard : public QWidget {
    Q_OBJECT
public:
    DashboardQuickStatsCard(const QString& completionRate, const QString& averageOrderValue,
                            QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace orvane
