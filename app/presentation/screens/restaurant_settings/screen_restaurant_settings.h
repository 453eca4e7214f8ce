#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace kit {
class OneShotTimer;
}

namespace orvane {

class AppTextField;
class DottedPickerBox;
class SubmitSection;
class VendorCubit;
struct VendorState;

// The restaurant's profile form: name, licence while not approved, cover and logo, the optional
// numbers and the reward, sent with the update button. Its fields start from the profile once,
// when the form is made, so that no publication overwrites what the vendor typed.
class FormUpdateResturant : public QWidget {
    Q_OBJECT
public:
    explicit FormUpdateResturant(QWidget* parent = nullptr);

    // Validates the name; when valid saves every field into the holder and sends the update.
    void submit();
    AppTextField* field(const char* name) const;

private:
    void showFiles(const VendorState& state);
    void showSubmit(const VendorState& state);
    void pickLicence();
    void pickImage(bool logo);

    VendorCubit& cubit_;
    QVBoxLayout* column_;
    AppTextField* name_;
    QWidget* licence_;
    QWidget* licenceSlot_;
    QWidget* coverSlot_;
    QWidget* logoSlot_;
    QWidget* submitSlot_;
    QList<AppTextField*> numbers_; // delivery distance, carry distance, minimum price, fee per km
    AppTextField* reward_;
};

// The restaurant-edit tab: the profile form over the location editor, and a toast for each
// outcome of the vendor holder's operations while the tab is shown.
class ScreenRestaurantSettings : public QWidget {
    Q_OBJECT
public:
    // searchTimer: for the location editor's search; tests pass their own.
    explicit ScreenRestaurantSettings(QWidget* parent = nullptr,
                                      std::function<std::unique_ptr<kit::OneShotTimer>()> searchTimer = {});

private:
    void showLocation(const VendorState& state);
    void toast(const VendorState& state);

    VendorCubit& cubit_;
    std::function<std::unique_ptr<kit::OneShotTimer>()> searchTimer_;
    QWidget* locationSlot_;
    QWidget* location_ = nullptr;
};

} // namespace orvane
