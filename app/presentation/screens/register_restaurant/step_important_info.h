#pragma once

#include "presentation/controllers/cubit/vendor/vendor_state.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace orvane {

class AppTextField;
class PickerField;
class VendorCubit;

// Step 3: cover image, logo, vendor type and the four optional numbers.
class StepImportantInfo : public QWidget {
    Q_OBJECT
public:
    explicit StepImportantInfo(QWidget* parent = nullptr);
    bool validate();
    void save();
    QComboBox* typeBox() const { return type_; }

    // A whole number, or none for an empty text or one that does not read as one.
    static std::optional<qint64> wholeNumber(const QString& text);

private:
    void buildPictures(QVBoxLayout* column);
    void buildTypeBox(QVBoxLayout* column);
    void buildNumbers(QVBoxLayout* column);
    QCoro::Task<> _pickImage();
    QCoro::Task<> _pickLogo();
    std::optional<VendorType> chosenType() const;

    VendorCubit& cubit_;
    PickerField* cover_ = nullptr;
    PickerField* logo_ = nullptr;
    QComboBox* type_ = nullptr;
    QLabel* typeError_ = nullptr;
    AppTextField* maxDelivery_ = nullptr;
    AppTextField* maxCarry_ = nullptr;
    AppTextField* minOrder_ = nullptr;
    AppTextField* feeKm_ = nullptr;
};

} // namespace orvane
