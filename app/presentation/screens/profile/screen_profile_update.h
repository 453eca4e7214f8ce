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

// The signed-in account's name and picture at "/profile/update", with the phone and the address
// shown read-only. Only what was changed is sent.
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

    AuthCubit& auth_;
    std::optional<QString> picturePath_;
    std::optional<QString> name_;
    AppCircleAvatar* avatar_ = nullptr;
    AppTextField* nameField_ = nullptr;
    QStackedLayout* action_ = nullptr;
};

} // namespace orvane
