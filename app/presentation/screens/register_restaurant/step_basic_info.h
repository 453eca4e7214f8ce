#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

namespace orvane {

class AppTextField;
class PickerField;
class VendorCubit;

// Step 1: the restaurant's name and its business licence (a picture or any other file).
class StepBasicInfo : public QWidget {
    Q_OBJECT
public:
    explicit StepBasicInfo(QWidget* parent = nullptr);
    bool validate();
    void save();
    AppTextField* nameField() const { return name_; }

    // "register.restaurant_name_required" for an empty text, "..._too_short" under 2 characters;
    // blanks count.
    static std::optional<QString> _nameValidator(const QString& text);

private:
    QCoro::Task<> _picker();

    VendorCubit& cubit_;
    AppTextField* name_ = nullptr;
    PickerField* licence_ = nullptr;
};

} // namespace orvane
