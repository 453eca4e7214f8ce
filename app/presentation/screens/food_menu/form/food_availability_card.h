#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace orvane {

// The food form's availability card: whether customers can order the food now, and whether it is
// featured; each a switch row whose icon (and title) follows it.
class FoodAvailabilityCard : public QWidget {
    Q_OBJECT
public:
    explicit FoodAvailabilityCard(QWidget* parent = nullptr);

    // Shows the two flags without reporting them back.
    void showFlags(bool available, bool featured);

signals:
    void availableToggled(bool on);
    void featuredToggled(bool on);

private:
    // A row of icon, title (and subtitle) and the switch named name at the end of column.
    QCheckBox* addSwitchRow(QVBoxLayout* column, QLabel** icon, QLabel** title, const char* name,
                            const QString& subtitle = QString());

    QWidget* card_ = nullptr;
    QCheckBox* available_ = nullptr;
    QLabel* availableIcon_ = nullptr;
    QLabel* availableTitle_ = nullptr;
    QCheckBox* featured_ = nullptr;
    QLabel* featuredIcon_ = nullptr;
    QLabel* featuredTitle_ = nullptr;
};

} // namespace orvane
