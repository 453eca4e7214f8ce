#pragma once

#include <QTime>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QLabel;
class QVBoxLayout;

namespace orvane {

class AppDropDown;
class AppTextField;
class PickerFieldButton;
struct FoodState;

// The food form's details card: name, category, description and how the food is prepared (in some
// minutes after the order, or ready at a time). The form owns the values; the card shows them.
class FoodDetailsCard : public QWidget {
    Q_OBJECT
public:
    explicit FoodDetailsCard(QWidget* parent = nullptr);

    AppTextField* nameField() const { return name_; }
    AppTextField* descriptionField() const { return description_; }
    AppTextField* durationField() const { return duration_; }

    // The categories' drop-down with chosen selected, or a spinner while they load.
    void showCategories(const FoodState& state, std::optional<qint64> chosen);
    // Shows or hides the missing category's message; true when the drop-down shows none chosen
    // while it is there (during a load the food keeps its own).
    bool checkCategory(bool chosen);
    // Shows the fields of the preparation kind, and the ready time chosen.
    void showPreparation(bool readyType, const std::optional<QTime>& readyTime);

signals:
    void nameEdited();
    void categoryChosen(qint64 id);
    void preparationChosen(bool readyType);
    void readyTimeAsked();

private:
    void buildName(QVBoxLayout* column);
    void buildCategory(QVBoxLayout* column);
    void buildDescription(QVBoxLayout* column);
    void buildPreparation(QVBoxLayout* column);
    void buildDuration(QVBoxLayout* column);
    void buildReadyTime(QVBoxLayout* column);

    QWidget* card_ = nullptr;
    AppTextField* name_ = nullptr;
    AppTextField* description_ = nullptr;
    AppTextField* duration_ = nullptr;
    QWidget* categoryHolder_ = nullptr;
    AppDropDown* category_ = nullptr;
    QLabel* categoryError_ = nullptr;
    QButtonGroup* preparation_ = nullptr;
    QWidget* durationBox_ = nullptr;
    QWidget* readyBox_ = nullptr;
    PickerFieldButton* readyTimeButton_ = nullptr;
    bool readyType_ = false;
};

} // namespace orvane
