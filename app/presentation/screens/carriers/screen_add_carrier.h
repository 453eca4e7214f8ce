#pragma once

#include "presentation/controllers/cubit/employee_state.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace kit {
class OtpBoxes;
struct PhoneNumber;
class Spinner;
} // namespace kit

namespace orvane {

class AppPhoneField;
class EmployeeCubit;

// The code dialog of adding a carrier: the service calls the carrier and tells a six-digit code,
// which the vendor types here. A tap outside does not close it; only cancel does, while no check runs.
class CarrierOtpDialog : public QWidget {
    Q_OBJECT
public:
    CarrierOtpDialog(QString number, EmployeeCubit& cubit, std::function<void(QString code)> onCompleted,
                     QWidget* parent = nullptr);
    kit::OtpBoxes* boxes() const { return boxes_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    // Closes the layer that holds the dialog.
    void dismiss();

private:
    void build(const EmployeeState& state);

    QString number_;
    kit::OtpBoxes* boxes_ = nullptr;
    QWidget* spinner_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
};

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
    static QString internationalForm(const kit::PhoneNumber& number);

protected:
    void hideEvent(QHideEvent* event) override;

private:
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
