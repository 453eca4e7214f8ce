#pragma once

#include <QValidator>

namespace kit {

// Admits up to maxLength digits; Persian and Arabic-Indic digits are written as ASCII ones as they are
// typed or pasted, so that a Dari or Pashto keyboard can fill the field.
class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    explicit DigitsValidator(int maxLength, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    int maxLength_;
};

} // namespace kit
