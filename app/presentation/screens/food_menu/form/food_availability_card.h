#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace orvane {

// The food form's availability card: whether customers can order the food now, and whether it is
// featured; each a check box with an icon that follows it.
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
    // A row of icon, the check box named name (and a subtitle) at the end of column.
    QCheckBox* addSwitchRow(QVBoxLayout* column, QLabel** icon, const char* name,
                            const QString& subtitle = QString());

    QWidget* card_ = nullptr;
    QCheckBox* available_ = nullptr;
    QLabel* availableIcon_ = nullptr;
    QCheckBox* featured_ = nullptr;
    QLabel* featuredIcon_ = nullptr;
};

} // namespace orvane
