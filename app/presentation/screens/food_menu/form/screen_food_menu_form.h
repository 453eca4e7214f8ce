#pragma once

#include "domain/food/food.h"

#include <kit/core/support/picked_file.h>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QStackedLayout;
class QVBoxLayout;

namespace orvane {

class FoodAvailabilityCard;
class FoodCubit;
class FoodDetailsCard;
class FoodImageCard;
class FoodPricingCard;
struct FoodState;

// Creates a food (no id) or edits one: name, category, description, preparation, picture, prices and
// the two flags. It acts only on the outcome of its own calls to the menu holder, and closes with
// true after a save or a delete.
class ScreenFoodMenuForm : public QWidget {
    Q_OBJECT
public:
    explicit ScreenFoodMenuForm(std::optional<qint64> foodId, QWidget* parent = nullptr);

    static QString editPath(qint64 foodId);
    // The food a new one starts from.
    static Food emptyFood();

    bool isEditMode() const { return foodId_.has_value(); }
    std::optional<qint64> foodId() const { return foodId_; }
    const std::optional<Food>& selectedFood() const { return selectedFood_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Build steps of the constructor, top to bottom.
    void buildBody(QVBoxLayout* column);
    void buildForm();
    QWidget* buildPage(QWidget* parent);
    QWidget* buildIntroCard(QWidget* parent);
    QWidget* buildCards(QWidget* parent);
    QWidget* buildHolder(QWidget* parent);
    void bindCategories();
    void start();

    void rebuildCategory(const FoodState& state);
    void rebuildImagePreview();
    QString fallbackText() const; // the name, or the app's text while there is none
    void rebuildSubmit();
    void rebuildDelete();
    void updatePreparation();
    void updateAvailability();
    void showInitialState();

    void applyFood(const Food& food);
    QCoro::Task<> fetchDetails();
    QCoro::Task<> fetchCategories();
    QCoro::Task<> pickImage();
    QCoro::Task<> pickReadyTime();
    QCoro::Task<> handleSubmit();
    QCoro::Task<> handleDelete();
    // Ends submitting or deleting with the state the holder was left in by that call.
    void finishChange(const FoodState& state);
    bool validate();
    void closeWithTrue();

    FoodCubit& cubit_;
    std::optional<qint64> foodId_;

    QStackedLayout* body_ = nullptr;
    QWidget* initialView_ = nullptr;
    QWidget* form_ = nullptr;
    FoodDetailsCard* details_ = nullptr;
    FoodImageCard* image_ = nullptr;
    FoodPricingCard* pricing_ = nullptr;
    FoodAvailabilityCard* availability_ = nullptr;
    QWidget* submitHolder_ = nullptr;
    QWidget* deleteHolder_ = nullptr;
    QBoxLayout* cardsRow_ = nullptr;

    bool isAvailable_ = true;
    bool isReadyType_ = false;
    bool isFeatured_ = false;
    std::optional<qint64> categoryId_;
    std::optional<kit::PickedFile> pickedFile_;
    std::optional<QByteArray> pickedBytes_;
    std::optional<QString> imageUrl_;
    std::optional<QTime> readyTime_;
    bool submitting_ = false;
    bool waitingForDetails_ = false;
    bool detailsApplied_ = false;
    bool deleting_ = false;
    bool waitingForCategories_ = false;
    QString submitError_;
    QString loadError_;
    std::optional<Food> selectedFood_;
};

} // namespace orvane
