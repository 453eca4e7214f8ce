#pragma once

#include <QAbstractButton>

#include <optional>

class QLabel;
class QLayout;

namespace orvane {

struct AppTheme;

// Today's sales on a dark card; a tap opens the monthly revenue report.
class DashboardRevenueCard : public QAbstractButton {
    Q_OBJECT
public:
    explicit DashboardRevenueCard(std::optional<double> amount, QWidget* parent = nullptr);
    void setAmount(std::optional<double> amount);
    QString amountText() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLayout* buildHeader(const AppTheme& theme);

    QLabel* amount_;
};

} // namespace orvane
