#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace orvane {

class AppTextField;
class VendorCubit;
struct Vendor;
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
    void buildName(const Vendor& vendor);
    void buildFiles();
    void buildNumbers(const Vendor& vendor);
    void buildSubmit();
    void bindState();
    void showFiles(const VendorState& state);
    void showSubmit(const VendorState& state);
    void pickLicence();
    void pickImage(bool logo);

    VendorCubit& cubit_;
    QVBoxLayout* column_;
    AppTextField* name_ = nullptr;
    QWidget* licence_ = nullptr;
    QWidget* licenceSlot_ = nullptr;
    QWidget* coverSlot_ = nullptr;
    QWidget* logoSlot_ = nullptr;
    QWidget* submitSlot_ = nullptr;
    QList<AppTextField*> numbers_; // delivery distance, carry distance, minimum price, fee per km
    AppTextField* reward_ = nullptr;
};

} // namespace orvane
