#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kit {
class TappableText;
struct PhoneNumber;
} // namespace kit

namespace orvane {

class AppElevatedButton;
class AppPhoneField;
class AuthCubit;
struct AuthState;

// The phone form of the sign-in page: the title, the phone field (+93 first), the line with the
// last failure, continue, and the legal line whose marked parts open the privacy and terms pages.
class FormAuth : public QWidget {
    Q_OBJECT
public:
    explicit FormAuth(QWidget* parent = nullptr);

    // The number as it goes to the sign-in holder: "+", the country code and the national number.
    QString phoneNumber() const { return phoneNumber_; }
    AppPhoneField* phoneField() const { return phone_; }

    // The address of one of the maker's pages ("/privacy", "/terms").
    static QString makerPage(const QString& path);

private:
    void _updatePhone(const kit::PhoneNumber& number);
    void _submitAuth();
    void buildFields(QVBoxLayout* column);
    void buildLegal(QVBoxLayout* column);
    void build(const AuthState& state);
    QCoro::Task<> openPage(QString path);

    AuthCubit& cubit_;
    QString phoneNumber_;
    AppPhoneField* phone_ = nullptr;
    QLabel* error_ = nullptr;
    AppElevatedButton* continue_ = nullptr;
    kit::TappableText* legal_ = nullptr;
};

} // namespace orvane
