/*
 * Builds the food form's details card, which shows values the form holds but does not own them.
 * The constructor lays out the title, name, category holder, description, preparation radios and
 * both preparation boxes in that order. It then calls showPreparation(false, nullopt), so the card
 * starts in duration mode. Edits leave only through the nameEdited, categoryChosen,
 * preparationChosen and readyTimeAsked signals. A radio click only emits preparationChosen; the
 * boxes switch only when showPreparation is called back. readyType_ is shared between
 * showPreparation and the duration validator, and showCategories rebuilds the drop-down and its
 * error label each time, so category_ and categoryError_ hold only until the next call.
 */
#include "presentation/screens/food_menu/form/food_details_card.h"

#include "presentation/components/app_drop_down.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/components/menu_card.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/food_menu/form/picker_field_button.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/spinner.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Shared by the field's length limit and the validator's too-long check, so both use the same
// bound, counted in QString code units by text.size().
constexpr int kDescriptionMax = 500;

// Makes a validator that fails on blank or whitespace-only text, so "  " gives message(). The
// message is a function pointer, so its string is built when validation runs, not when the field
// is made.
AppTextField::Validator required(QString (*message)()) {
    return [message](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return message();
        return std::nullopt;
    };
}

// A box of fields shown for one preparation kind, under its description.
QVBoxLayout* modeBox(QWidget* box, const QString& description) {
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cardText(description, box));
    return column;
}

} // namespace

FoodDetailsCard::FoodDetailsCard(QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = menuCard(this, "foodFormGeneral");
    // Stored before the build helpers run, because each of them parents its widgets to card_.
    card_ = card;
    outer->addWidget(card);
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(cardTitle(AppStrings::foodFormSectionDetails(), card));
    column->addWidget(cardText(AppStrings::foodFormDetailsDescription(), card));
    buildName(column);
    buildCategory(column);
    buildDescription(column);
    buildPreparation(column);
    buildDuration(column);
    buildReadyTime(column);
    // Must follow the builders because it touches preparation_, both boxes and readyTimeButton_.
    // The card starts with the ready box hidden and its button showing the select-time text.
    showPreparation(false, std::nullopt);
}

void FoodDetailsCard::buildName(QVBoxLayout* column) {
    AppTextField::Params name;
    name.hint = AppStrings::foodFormNameHint();
    // Blank or whitespace-only names fail with the name-required message.
    name.validator = required(&AppStrings::foodFormNameRequired);
    name_ = new AppTextField(std::move(name), card_);
    name_->setObjectName(QStringLiteral("foodNameField"));
    // textChanged also fires when text is set from code, not only when it is typed; the signal is
    // relayed without the text.
    connect(name_->lineEdit(), &QLineEdit::textChanged, this, &FoodDetailsCard::nameEdited);
    column->addWidget(name_);
}

void FoodDetailsCard::buildCategory(QVBoxLayout* column) {
    column->addWidget(cardText(AppStrings::foodFormCategoryDescription(), card_));
    // Left as an empty column here. showCategories clears it and fills it with either a spinner or
    // the drop-down and its error label.
    categoryHolder_ = new QWidget(card_);
    auto* categoryColumn = new QVBoxLayout(categoryHolder_);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->setSpacing(4);
    column->addWidget(categoryHolder_);
}

void FoodDetailsCard::buildDescription(QVBoxLayout* column) {
    column->addWidget(cardText(AppStrings::foodFormDescriptionDescription(), card_));
    AppTextField::Params description;
    description.hint = AppStrings::foodFormDescriptionHint();
    description.prefixIcon = kit::Glyph::Description;
    description.maxLines = 3;
    description.maxLength = kDescriptionMax;
    description.keyboardType = KeyboardType::multiline;
    description.textInputAction = TextInputAction::newline;
    // A stored description may be longer than the field takes: it is sent only once shortened.
    description.validator = [filled = required(&AppStrings::foodFormDescriptionRequired)](
                                const QString& text) -> std::optional<QString> {
        // A blank text fails first with the required message, and only then is length checked. For
        // example, 501 characters gives the too-long message built with 500.
        if (std::optional<QString> missing = filled(text))
            return missing;
        if (text.size() > kDescriptionMax)
            return AppStrings::foodFormDescriptionTooLong(kDescriptionMax);
        return std::nullopt;
    };
    description_ = new AppTextField(std::move(description), card_);
    description_->setObjectName(QStringLiteral("foodDescriptionField"));
    column->addWidget(description_);
}

void FoodDetailsCard::buildPreparation(QVBoxLayout* column) {
    column->addWidget(cardText(AppStrings::foodFormIsReadyTypeDescription(), card_));
    preparation_ = new QButtonGroup(card_);
    auto* radios = new QHBoxLayout;
    auto* byDuration = new QRadioButton(AppStrings::foodFormIsReadyTypeDuration(), card_);
    byDuration->setObjectName(QStringLiteral("preparationDuration"));
    auto* byReadyTime = new QRadioButton(AppStrings::foodFormIsReadyTypeReady(), card_);
    byReadyTime->setObjectName(QStringLiteral("preparationReadyTime"));
    // Ids 0 and 1 are what showPreparation and the idClicked handler rely on; 1 means ready at a
    // time.
    preparation_->addButton(byDuration, 0);
    preparation_->addButton(byReadyTime, 1);
    byDuration->setChecked(true);
    radios->addWidget(byDuration);
    radios->addWidget(byReadyTime);
    radios->addStretch(1);
    column->addLayout(radios);
    // idClicked fires on user clicks, not on setChecked, so showPreparation restoring a mode sends
    // no preparationChosen back.
    connect(preparation_, &QButtonGroup::idClicked, this,
            [this](int id) { emit preparationChosen(id == 1); });
}

void FoodDetailsCard::buildDuration(QVBoxLayout* column) {
    durationBox_ = new QWidget(card_);
    QVBoxLayout* box = modeBox(durationBox_, AppStrings::foodFormDurationDescription());
    AppTextField::Params duration;
    duration.hint = AppStrings::foodFormDurationLabel();
    duration.prefixIcon = kit::Glyph::Schedule;
    duration.suffixText = AppStrings::minutes();
    duration.keyboardType = KeyboardType::number;
    // Reads readyType_ when validation runs, so the result follows the last showPreparation call
    // rather than the radio state alone.
    duration.validator = [this](const QString& text) -> std::optional<QString> {
        if (readyType_)
            return std::nullopt; // the mode not shown is not checked
        // Empty text fails as required. Whitespace is not trimmed here, so " " goes on to the
        // number parse and fails as invalid.
        if (text.isEmpty())
            return AppStrings::foodFormDurationRequired();
        bool ok = false;
        // ok is false for text such as "1.5" or "abc". "0" and "-5" parse but fail minutes < 1,
        // while "90" passes.
        const qlonglong minutes = text.toLongLong(&ok);
        if (!ok || minutes < 1)
            return AppStrings::foodFormDurationInvalid();
        return std::nullopt;
    };
    duration_ = new AppTextField(std::move(duration), durationBox_);
    duration_->setObjectName(QStringLiteral("foodDurationField"));
    box->addWidget(duration_);
    column->addWidget(durationBox_);
}

void FoodDetailsCard::buildReadyTime(QVBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    readyBox_ = new QWidget(card_);
    QVBoxLayout* box = modeBox(readyBox_, AppStrings::foodFormReadyTimeDescription());
    auto* readyLabel = new QLabel(AppStrings::foodFormReadyTimeLabel(), readyBox_);
    applyTextStyle(readyLabel, theme, theme.styles.fieldNote);
    box->addWidget(readyLabel);
    readyTimeButton_ = new PickerFieldButton(readyBox_);
    readyTimeButton_->setObjectName(QStringLiteral("readyTimeField"));
    readyTimeButton_->setIcon(kit::glyphIcon(kit::Glyph::Schedule, theme.styles.formField.icon));
    // The button only asks for a time; the chosen time comes back through showPreparation, which
    // sets the button's text.
    connect(readyTimeButton_, &QAbstractButton::clicked, this, &FoodDetailsCard::readyTimeAsked);
    box->addWidget(readyTimeButton_);
    column->addWidget(readyBox_);
}

void FoodDetailsCard::showPreparation(bool readyType, const std::optional<QTime>& readyTime) {
    // Set first so the duration validator sees the new mode on its next run.
    readyType_ = readyType;
    // Checking one button of the exclusive group unchecks the other and emits no idClicked.
    preparation_->button(readyType ? 1 : 0)->setChecked(true);
    durationBox_->setVisible(!readyType);
    readyBox_->setVisible(readyType);
    // With no time the button shows the select-time invitation; a set time is shown in the UI
    // locale's short format.
    readyTimeButton_->setText(readyTime ? uiLocale().toString(*readyTime, QLocale::ShortFormat)
                                        : AppStrings::selectTime());
}

void FoodDetailsCard::showCategories(const FoodState& state, std::optional<qint64> chosen) {
    // Both pointers are reset after clearing, so checkCategory treats a null drop-down as nothing
    // to check.
    kit::clearChildren(categoryHolder_);
    category_ = nullptr;
    categoryError_ = nullptr;
    auto* layout = categoryHolder_->layout();
    // While loading only a spinner shows and category_ stays null, so checkCategory passes and the
    // food keeps its own category.
    if (state.categoriesStatus == FoodStatus::loading) {
        auto* spinner = new kit::Spinner(categoryHolder_, 24, 3);
        spinner->setObjectName(QStringLiteral("categoryLoading"));
        layout->addWidget(spinner);
        return;
    }
    const AppTheme& theme = getLightTheme();
    // The app's drop-down: the themed field with its chevron, not the platform's arrow box.
    category_ = new AppDropDown(categoryHolder_);
    category_->setObjectName(QStringLiteral("categoryField"));
    category_->setPlaceholderText(AppStrings::foodFormCategoryLabel());
    const QIcon icon = kit::glyphIcon(kit::Glyph::Category, theme.styles.formField.icon);
    category_->setPlaceholderIcon(icon);
    // Each item carries its category id as data, and its name is passed through outsideText before
    // it is shown.
    for (const FoodCategory& entry : state.foodCategories)
        category_->addItem(icon, outsideText(entry.name), QVariant::fromValue(entry.id));
    // findData gives -1 when the chosen id is not in the loaded list, so a missing choice shows
    // the placeholder instead of a wrong entry.
    category_->setCurrentIndex(chosen ? category_->findData(QVariant::fromValue(*chosen)) : -1);
    // activated fires on user picks, not on the setCurrentIndex above, so restoring a selection
    // emits no categoryChosen.
    connect(category_, &QComboBox::activated, this, [this](int index) {
        // A pick hides any shown error at once, without waiting for the form to check again.
        if (categoryError_)
            categoryError_->hide();
        emit categoryChosen(category_->itemData(index).toLongLong());
    });
    layout->addWidget(category_);
    categoryError_ = new QLabel(AppStrings::foodFormCategoryRequired(), categoryHolder_);
    categoryError_->setObjectName(QStringLiteral("categoryError"));
    applyTextStyle(categoryError_, theme, theme.styles.fieldError);
    // Stays hidden until checkCategory finds nothing chosen.
    categoryError_->hide();
    layout->addWidget(categoryError_);
}

bool FoodDetailsCard::checkCategory(bool chosen) {
    // Passes when there is no drop-down, or when the drop-down shows an entry and the caller's
    // chosen is true. For example, index 2 with chosen false fails and shows the message.
    const bool hasCategory = !category_ || (category_->currentIndex() >= 0 && chosen);
    if (categoryError_)
        categoryError_->setVisible(!hasCategory);
    return hasCategory;
}

} // namespace orvane
