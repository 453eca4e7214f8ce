#pragma once

#include "presentation/components/confirmation_dialog.h"
#include "presentation/controllers/cubit/employee_state.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLayout;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orvane {

class CarrierCard;
class CarrierCountCard;
class EmployeeCubit;

// The vendor's carriers ("/carriers"): how many are free and busy, every carrier as a card with
// its switches, the last position on the web map and removal, and the way to add one. Every
// figure comes from the carrier state holder; the screen asks before it changes anything.
class ScreenCarriers : public QWidget {
    Q_OBJECT
public:
    explicit ScreenCarriers(QWidget* parent = nullptr);

    // Reloads the list and waits for its first answer, at most refreshLimit.
    QCoro::Task<> refresh();
    bool refreshing() const { return refreshing_; }
    QScrollArea* list() const { return scroll_; }
    const QList<CarrierCard*>& cards() const { return cards_; }
    // The first "{}" of a translated question holds the carrier's name; any further one stays.
    static QString withName(QString text, const QString& name);
    // The empty view's height for the height of the list area.
    static int emptyHeightFor(int areaHeight);

    static constexpr std::chrono::milliseconds kRefreshLimit{5000};
    // Tests shorten the wait.
    void setRefreshLimit(std::chrono::milliseconds limit) { refreshLimit_ = limit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTopBar();
    QLayout* buildCounts(QWidget* body);
    QWidget* buildDescription(QWidget* body);
    QWidget* buildArea(QWidget* body);
    QWidget* buildListContent();
    void buildFab();
    void build(const EmployeeState& previous, const EmployeeState& state);
    void syncCards(const QList<Employee>& carriers);
    void placeCards();
    void placeFab();
    void openAddCarrier();
    void reactToChange(const EmployeeState& state);
    // Asks the question; on a confirmation while the screen is still shown, makes the change.
    QCoro::Task<> confirmThen(QString title, QString message, ConfirmationOptions options,
                              std::function<void()> change);
    void toggleEmployeeStatus(const Employee& carrier);
    void toggleEmployeeOnline(const Employee& carrier);
    void deleteCarrier(const Employee& carrier);

    EmployeeCubit& cubit_;
    CarrierCountCard* freeCount_ = nullptr;
    CarrierCountCard* busyCount_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* refreshRow_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* cardHolder_ = nullptr;
    QWidget* fabRoom_ = nullptr;
    QWidget* overlay_ = nullptr;
    QPushButton* fab_ = nullptr;
    QList<CarrierCard*> cards_;
    std::optional<QString> shownError_;
    std::chrono::milliseconds refreshLimit_ = kRefreshLimit;
    bool refreshing_ = false;
    bool awaitingReturn_ = false; // the add-carrier page was opened over this one
    bool changePending_ = false;  // a switch or removal the vendor confirmed has not ended yet
};

} // namespace orvane
