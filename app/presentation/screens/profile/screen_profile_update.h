#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedLayout;

namespace orvane {

class AppCircleAvatar;
class AppTextField;
class AuthCubit;
struct AuthState;
struct User;

// The signed-in account's name and picture at "/profile/update", with the phone and the address
// shown read-only. The account is loaded on opening when it is not held yet; only what was changed
// is sent.
class ScreenProfileUpdate : public QWidget {
    Q_OBJECT
public:
    explicit ScreenProfileUpdate(QWidget* parent = nullptr);

    // On the text as typed: none when it passes.
    static std::optional<QString> _nameValidator(const QString& text);
    void _saveProfile();

    AppCircleAvatar* avatar() const { return avatar_; }

private:
    QWidget* buildBar();
    void buildFields(QWidget* body);
    void showStatus(const AuthState& state);
    // The account's values, once it is loaded; what was edited meanwhile stays.
    void fill(const User& user);

    AuthCubit& auth_;
    std::optional<QString> picturePath_;
    std::optional<QString> name_;
    bool filled_ = false;
    AppCircleAvatar* avatar_ = nullptr;
    AppTextField* nameField_ = nullptr;
    AppTextField* phoneField_ = nullptr;
    AppTextField* addressField_ = nullptr;
    QStackedLayout* action_ = nullptr;
};

} // namespace orvane
