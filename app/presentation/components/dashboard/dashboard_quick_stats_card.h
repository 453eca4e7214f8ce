#pragma once

#include <QWidget>

class QLabel;

namespace orvane {

// The completion rate and the average order value side by side under one heading.
class DashboardQuickStatsCard : public QWidget {
    Q_OBJECT
public:
    DashboardQuickStatsCard(const QString& completionRate, const QString& averageOrderValue,
                            QWidget* parent = nullptr);

    void setFigures(const QString& completionRate, const QString& averageOrderValue);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* completionRate_ = nullptr;
    QLabel* averageOrderValue_ = nullptr;
};

} // namespace orvane
