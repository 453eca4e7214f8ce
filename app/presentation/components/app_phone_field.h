#pragma once

#include "presentation/components/app_text_field.h"

#include <kit/gui/widgets/phone_input.h>

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace orvane {

// A phone-number field with a country selector, starting at +93, always left to right. It validates
// once a digit was typed, and on every validate() (a submit): "phone.error.required" for an empty
// national number, then "phone.error.invalid" for one that is not a mobile number of the chosen
// country.
class AppPhoneField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void(const kit::PhoneNumber&)> onChanged;
        std::function<void(const kit::PhoneNumber&)> onSubmitted;
        std::optional<TextInputAction> textInputAction;
    };
    explicit AppPhoneField(Params params = {}, QWidget* parent = nullptr);

    kit::PhoneNumber number() const { return input_->number(); }
    // The international form of the held number, or an empty text when it does not parse.
    QString internationalNumber() const;
    // The number as it is sent: "+", the country code and the national number, digits only (a
    // country's format may hold blanks or hyphens, a trunk zero goes); empty without national digits.
    static QString internationalForm(const kit::PhoneNumber& number);
    // The message for number, or nothing when it is valid.
    static std::optional<QString> validationMessage(const kit::PhoneNumber& number);
    // Runs the checks and shows the first failing message; true when valid.
    bool validate();
    // The enclosing form's save: calls onSubmitted when given and a number is held.
    void save();
    QString errorText() const;
    kit::PhoneInput* input() const { return input_; }

private:
    Params params_;
    kit::PhoneInput* input_;
    QLabel* error_;
    bool edited_ = false;
};

} // namespace orvane
