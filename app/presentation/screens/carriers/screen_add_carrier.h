#pragma once

#include "presentation/controllers/cubit/employee_state.h"
#include "presentation/screens/carriers/carrier_otp_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kit {
struct PhoneNumber;
class Spinner;
} // namespace kit

namespace orvane {

class AppPhoneField;
class EmployeeCubit;

// Adds a courier account of the service to the vendor's carriers ("/add-carrier"): search by phone
// number, the carrier found, a call that tells the carrier a code, and the code typed in a dialog.
// Leaving the page puts the carrier state back to its initial value.
class ScreenAddCarrier : public QWidget {
    Q_OBJECT
public:
    explicit ScreenAddCarrier(QWidget* parent = nullptr);
    ~ScreenAddCarrier() override;

    // The typed number in international form, or an empty text while the national part is blank.
    const QString& typedNumber() const { return typedNumber_; }
    CarrierOtpDialog* otpDialog() const { return dialog_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildTopBar();
    void buildHeading(QVBoxLayout* column, QWidget* content);
    QWidget* buildSearchCard(QWidget* content);
    QPushButton* buildSearchButton(QWidget* searchCard);
    QWidget* buildFoundCard(QWidget* content);
    void build(const EmployeeState& state);
    void react(const EmployeeState& previous, const EmployeeState& next);
    void onPhoneChanged(const kit::PhoneNumber& number);
    QCoro::Task<> searchCarrier(QString number);
    void showOtpDialog();
    void verifyOtp(const QString& number, const QString& code);
    void goBack();
    // The page has closed: reset the holder, once.
    void finish();

    EmployeeCubit& cubit_;
    QMetaObject::Connection listening_;
    QString typedNumber_;
    AppPhoneField* phone_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QLabel* searchIcon_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    kit::Spinner* searchSpinner_ = nullptr;
    QWidget* found_ = nullptr;
    QLabel* foundName_ = nullptr;
    QLabel* foundPhone_ = nullptr;
    QPushButton* verifyButton_ = nullptr;
    QWidget* overlay_ = nullptr;
    QPointer<CarrierOtpDialog> dialog_;
    bool closed_ = false;
};

} // namespace orvane
