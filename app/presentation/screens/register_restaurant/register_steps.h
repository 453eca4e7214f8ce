#pragma once

#include "presentation/controllers/cubit/vendor/vendor_state.h"

#include <kit/core/support/picked_file.h>

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;
class QVariantAnimation;

namespace orvane {

class AppTextField;
class MapCubit;
class VendorCubit;

// The step pages side by side, one showing at a time, moved between (not swiped) in the
// reading direction. The position is fractional while a move runs.
class StepPages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMoveMs = 300;
    explicit StepPages(QWidget* parent = nullptr);
    void addPage(QWidget* page);
    int count() const { return int(pages_.size()); }
    qreal position() const { return position_; }
    bool isMoving() const;
    // Slides to page index (ease in and out).
    void animateTo(int index);

signals:
    void positionChanged(qreal position);

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void place();

    QList<QWidget*> pages_;
    qreal position_ = 0;
    QVariantAnimation* move_ = nullptr;
};

// A tappable dotted box that previews one of the vendor state's picked files.
class PickerField : public QWidget {
    Q_OBJECT
public:
    using FileOf = std::function<std::optional<kit::PickedFile>(const VendorState&)>;
    PickerField(QString invitation, int height, FileOf fileOf, QWidget* parent = nullptr);
    // Rebuilds the preview when the file it shows changed.
    void showFrom(const VendorState& state);

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString invitation_;
    int height_;
    FileOf fileOf_;
    std::optional<std::optional<kit::PickedFile>> shown_;
    QVBoxLayout* holder_ = nullptr;
};

// Step 1: the restaurant's name and its business licence (a picture or any other file).
class StepBasicInfo : public QWidget {
    Q_OBJECT
public:
    explicit StepBasicInfo(QWidget* parent = nullptr);
    bool validate();
    void save();
    AppTextField* nameField() const { return name_; }

    // "register.restaurant_name_required" for an empty text, "..._too_short" under 2 characters;
    // blanks count.
    static std::optional<QString> _nameValidator(const QString& text);

private:
    QCoro::Task<> _picker();

    VendorCubit& cubit_;
    AppTextField* name_ = nullptr;
    PickerField* licence_ = nullptr;
};

// Step 2: the place from the location holder, without a save action.
class StepLocation : public QWidget {
    Q_OBJECT
public:
    explicit StepLocation(QWidget* parent = nullptr);
};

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
