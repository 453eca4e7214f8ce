#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace orvane {

class AppTextField;
class AuthCubit;

// The name step of a new account: the full name, continue (to the location page) and the legal
// line.
class FormCompleteProfile : public QWidget {
    Q_OBJECT
public:
    explicit FormCompleteProfile(QWidget* parent = nullptr);

    AppTextField* nameField() const { return name_; }
    // The message for a full name as typed, or none when it is valid. Letters of any script with
    // their combining marks, the zero-width non-joiner, blanks, apostrophes and hyphens are taken.
    static std::optional<QString> _nameValidator(const QString& text);

private:
    QWidget* buildFields();
    QWidget* buildLegal();
    void _submit();

    AuthCubit& cubit_;
    AppTextField* name_ = nullptr;
};

// What "/auth" shows for a new account: the name step with a back button to the phone form.
class ScreenCompleteProfile : public QWidget {
    Q_OBJECT
public:
    explicit ScreenCompleteProfile(QWidget* parent = nullptr);
    FormCompleteProfile* form() const { return form_; }

private:
    FormCompleteProfile* form_ = nullptr;
};

} // namespace orvane
