#pragma once

#include "domain/lottary/lottary_food.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLayout;
class QStackedLayout;
class QVBoxLayout;

namespace orvane {

class AppElevatedButton;
class AppTextField;
class LottaryCubit;
struct LottaryState;

// The form that creates a lottery at "/create_lottary": title, prize food and one of its prices,
// start and end, and the joiners limit. It has a lottery holder of its own and closes itself
// once the lottery is created; a failed creation keeps it open with what was typed.
class ScreenCreateLottary : public QWidget {
    Q_OBJECT
public:
    explicit ScreenCreateLottary(QWidget* parent = nullptr);

    LottaryCubit& cubit() const { return cubit_; }
    // Validates, then sends the lottery and waits for the holder.
    QCoro::Task<> submit();
    // The date-and-time pick of the start or the end field.
    QCoro::Task<> pickStart();
    QCoro::Task<> pickEnd();

    std::optional<QDateTime> start() const { return start_; }
    std::optional<QDateTime> end() const { return end_; }
    std::optional<double> price() const { return price_; }

    // The field's text of a chosen time, in the current locale.
    static QString dateFieldText(const QDateTime& dateTime);
    // The joiners limit's check: none when the text passes.
    static std::optional<QString> joinersError(const QString& text);
    static std::optional<QString> titleError(const QString& text);

private:
    QWidget* buildPages();
    void buildTitleField(QVBoxLayout* fields);
    void buildFoodField(QVBoxLayout* fields);
    void buildPriceField(QVBoxLayout* fields);
    QLayout* buildDateFields();
    void buildJoinersField(QVBoxLayout* fields);
    void buildSubmit(QVBoxLayout* fields);
    void build(const LottaryState& state);
    void fillFoods(const QList<LottaryFood>& foods);
    void chooseFood(int index);
    void fillPrices();
    void refreshDates();
    QCoro::Task<> pickInto(std::optional<QDateTime> ScreenCreateLottary::*field);
    bool validate();

    LottaryCubit& cubit_;
    QList<LottaryFood> foods_;
    std::optional<LottaryFood> food_;
    std::optional<double> price_;
    std::optional<QDateTime> start_;
    std::optional<QDateTime> end_;

    QStackedLayout* pages_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* form_ = nullptr;
    AppTextField* title_ = nullptr;
    QWidget* foodSpinner_ = nullptr;
    QComboBox* foodBox_ = nullptr;
    QLabel* foodError_ = nullptr;
    QComboBox* priceBox_ = nullptr;
    QLabel* priceHelper_ = nullptr;
    QLabel* priceError_ = nullptr;
    QAbstractButton* startButton_ = nullptr;
    QAbstractButton* endButton_ = nullptr;
    AppTextField* joiners_ = nullptr;
    AppElevatedButton* submit_ = nullptr;
};

} // namespace orvane
