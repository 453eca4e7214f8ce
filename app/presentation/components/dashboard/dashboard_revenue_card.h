#pragma once

#include <QAbstractButton>

#include <optional>

class QLabel;

namespace orvane {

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
    QLabel* amount_;
};

} // namespace orvane
