/*
 * A phone entry built on kit::PhoneInput with an error line under it. Each number change is
 * checked once something was typed and is then passed to onChanged; finishing the edit checks
 * again, and submitting passes the number to onSubmitted. validate shows the message from
 * validationMessage, internationalForm reduces a number to a plus and digits for sending, and save
 * passes on a number that is not blank.
 */
#include "presentation/components/app_phone_field.h"

#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvane {

AppPhoneField::AppPhoneField(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , input_(new kit::PhoneInput(QStringLiteral("+93"), this))
    , error_(new QLabel(this)) {
    // Fixed left to right, so the dial code stays before the number on a right-to-left page.
    setLayoutDirection(Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const AppTheme& theme = getLightTheme();
    input_->setHint(AppStrings::phoneHint());
    input_->edit()->setStyleSheet(
        fieldSheet("QLineEdit", theme.styles.formField, theme.styles.fieldText.size));
    column->addWidget(input_);
    error_->setObjectName(QStringLiteral("phoneError"));
    applyTextStyle(error_, theme, theme.styles.fieldError);
    error_->hide();
    column->addWidget(error_);
    // Checked once something was typed (a submit checks in any case): Tab passing through an
    // untouched field says nothing yet.
    connect(input_, &kit::PhoneInput::numberChanged, this, [this](const kit::PhoneNumber& number) {
        // Once set, edited_ stays set: clearing the field afterwards shows the required message
        // instead of nothing.
        edited_ = edited_ || !number.number.isEmpty();
        if (edited_)
            validate();
        if (params_.onChanged)
            params_.onChanged(number);
    });
    connect(input_, &kit::PhoneInput::editingFinished, this, [this] {
        if (edited_)
            validate();
    });
    // Enter also reaches the form's primary button (kit::EnterSubmits); Tab moves on.
    connect(input_, &kit::PhoneInput::submitted, this, [this](const kit::PhoneNumber& number) {
        if (params_.onSubmitted)
            params_.onSubmitted(number);
    });
}

// Blank or whitespace-only is reported as required before validity is checked; nullopt means the
// number is accepted.
std::optional<QString> AppPhoneField::validationMessage(const kit::PhoneNumber& number) {
    const QString national = number.number.trimmed();
    if (national.isEmpty())
        return AppStrings::phoneErrorRequired();
    if (!kit::PhoneNumbers::isValidMobile(number.isoCode, national))
        return AppStrings::phoneErrorInvalid();
    return std::nullopt;
}

QString AppPhoneField::internationalNumber() const {
    return kit::PhoneNumbers::formatInternational(number().isoCode, number().number);
}

QString AppPhoneField::internationalForm(const kit::PhoneNumber& number) {
    const QString digitsOnly = number.completeNumber();
    // Only the dial code, with no national part, counts as no number and gives an empty string.
    if (digitsOnly == number.dialCode)
        return {};
    QString formatted = kit::PhoneNumbers::formatInternational(number.isoCode, number.number);
    // When formatting gives nothing, the complete number is used as it is.
    if (formatted.isEmpty())
        formatted = digitsOnly;
    QString sent;
    // Everything but the plus and the digits is dropped: "+12 345-67" becomes "+1234567".
    for (QChar c : formatted) {
        if (c == u'+' || (c >= u'0' && c <= u'9'))
            sent.append(c);
    }
    return sent;
}

bool AppPhoneField::validate() {
    const auto message = validationMessage(number());
    error_->setText(message.value_or(QString()));
    error_->setVisible(message.has_value());
    // True when the number passed, with the error line hidden.
    return !message.has_value();
}

void AppPhoneField::save() {
    // A blank national part is not passed on, even though onSubmitted is set.
    if (params_.onSubmitted && !number().number.trimmed().isEmpty())
        params_.onSubmitted(number());
}

QString AppPhoneField::errorText() const {
    // A hidden error line counts as no error, whatever text it still holds.
    return error_->isHidden() ? QString() : error_->text();
}

} // namespace orvane
