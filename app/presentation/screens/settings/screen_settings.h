#pragma once

#include <kit/core/l10n/localization.h>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace orvane {

class AuthCubit;
class UserCubit;
struct UserState;

// The account's page at "/settings": the profile card, the language, the payout wallet, help, the
// messaging-app contact, about, sign-out and deleting the account.
class ScreenSettings : public QWidget {
    Q_OBJECT
public:
    explicit ScreenSettings(QWidget* parent = nullptr);

    // The locale of a language code of the list; none for any other code.
    static std::optional<kit::AppLocale> localeFor(const QString& code);
    // The support number's digits, without "+" or anything else; empty when it holds none.
    static QString supportDigits(const QString& number);

    // The language change with the chosen code, as the drop-down starts it.
    QCoro::Task<> changeLanguage(QString code);
    // Asks first; only a yes deletes.
    QCoro::Task<> confirmAndDeleteAccount();

private:
    QWidget* _buildProfileSection();
    void _buildAccountSection(QVBoxLayout* list);
    void _buildSupportSection(QVBoxLayout* list);
    void _buildActionsSection(QVBoxLayout* list);
    QLabel* _buildSectionTitle(const QString& title);
    QWidget* _buildSettingsTile(const QString& title, QWidget* leading, QWidget* trailing, bool danger,
                                std::function<void()> onTap, const char* name);
    void showUser(const UserState& state);
    void selectCurrentLanguage();
    // One sign-out at a time; the page may go while it runs.
    QCoro::Task<> signOut();

    UserCubit& user_;
    AuthCubit& auth_;
    QWidget* avatarHolder_ = nullptr;
    QPointer<QWidget> avatar_;
    QLabel* name_ = nullptr;
    QLabel* memberSince_ = nullptr;
    QComboBox* language_ = nullptr;
    QWidget* supportChat_ = nullptr;
    QString chatDigits_;
    bool signingOut_ = false;
};

} // namespace orvane
