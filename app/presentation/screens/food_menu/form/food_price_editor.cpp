/*
 * Holds the price helpers, the price dialog and the pricing card that owns the food's price list.
 * The card replaces prices_ whole through setPrices, which redraws the chips and emits
 * pricesChanged. Adds and edits go through editPrice, which awaits showPriceDialog and merges the
 * result with withPrice, so the list stays sorted ascending. Each chip captures its index and
 * value when it is drawn. Button handlers start editPrice with kit::detach, and editPrice checks
 * the card still exists when the dialog closes.
 */
#include "presentation/screens/food_menu/form/food_price_editor.h"

#include "domain/food/food.h"
#include "presentation/components/alert_helper.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/glyph_button.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/removable_chip.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/core/support/detach.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/flow_layout.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

// Digits are made English before parsing; parsePrice decides what text is accepted.
std::optional<double> readTypedPrice(const QString& text) {
    return parsePrice(Formatting::toEnglishNumber(text));
}

QString priceText(double price) {
    // QString::number ignores the locale, so the separator is always a dot; for example, 12.5
    // becomes "12.50".
    return QString::number(price, 'f', 2);
}

// An index out of range counts as no index and appends. For example, [5, 10] with index 1 and
// value 3 becomes [5, 3], then [3, 5] after sorting.
QList<double> withPrice(QList<double> prices, std::optional<qsizetype> index, double value) {
    if (index && *index >= 0 && *index < prices.size())
        prices[*index] = value;
    else
        prices.append(value);
    // Sorting after every change means an edited price can move to another chip position.
    std::sort(prices.begin(), prices.end());
    return prices;
}

QCoro::Task<std::optional<double>> showPriceDialog(QWidget* context, std::optional<double> initial,
                                                   bool editing) {
    const AppTheme& theme = getLightTheme();
    auto* card = new QWidget;
    AppTextField::Params params;
    params.hint = AppStrings::foodFormPriceField();
    params.keyboardType = KeyboardType::numberDecimal;
    params.textInputAction = TextInputAction::next;
    params.autofocus = true;
    // An edit starts from the current price in two-decimal form, while a new price starts empty.
    params.initialValue = initial ? priceText(*initial) : QString();
    auto* field = new AppTextField(std::move(params));
    field->setObjectName(QStringLiteral("priceField"));
    QHBoxLayout* actions = buildDialogCard(
        card, editing ? AppStrings::foodFormEditPrice() : AppStrings::foodFormAddPrice(), field);
    auto* cancel = dialogTextButton(AppStrings::cancel(), theme.colorScheme.primary, card);
    cancel->setObjectName(QStringLiteral("priceCancel"));
    auto* save = new QPushButton(AppStrings::foodFormSave(), card);
    save->setObjectName(QStringLiteral("priceSave"));
    actions->addWidget(cancel);
    actions->addWidget(save);
    // The QVariant passed here is the modal's result: an invalid one means cancelled, and a double
    // means saved.
    const auto closeWith = [card](const QVariant& result) { closeModalOf(card, result); };
    QObject::connect(cancel, &QPushButton::clicked, card, [closeWith] { closeWith(QVariant()); });
    const auto trySave = [card, field, closeWith] {
        const std::optional<double> price = readTypedPrice(field->text());
        // An unreadable price keeps the dialog open and shows an error alert instead.
        if (!price) {
            AlertHelper::show(card, AppStrings::foodFormPriceInvalid(), AlertType::error);
            return;
        }
        closeWith(*price);
    };
    QObject::connect(save, &QPushButton::clicked, card, trySave);
    // Enter presses save, so it goes through the same validation.
    kit::EnterSubmits::install(card, save);
    kit::ModalOptions options;
    // The width is the overlay width less 48, kept between 0 and 400. For example, 300 gives 252
    // and 1000 gives 400.
    options.contentWidth = [](int width) { return qBound(0, width - 48, 400); };
    const QVariant result = co_await kit::showModal(context, card, options);
    // A dismissed modal also yields an invalid QVariant, so it is treated the same as cancel.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toDouble();
}

FoodPricingCard::FoodPricingCard(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pricingCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = menuCard(this, "pricingCardFrame");
    outer->addWidget(card);
    QVBoxLayout* column = cardColumn(card);
    auto* header = new QHBoxLayout;
    header->addWidget(cardTitle(AppStrings::foodFormPricesTitle(), card), 1);
    QPushButton* add =
        glyphButton(kit::Glyph::Add, AppStrings::foodFormAddPrice(), QStringLiteral("tonal"), card);
    add->setObjectName(QStringLiteral("addPriceButton"));
    // kit::detach runs the coroutine without awaiting it; with no index the new price is appended.
    connect(add, &QPushButton::clicked, this, [this] { kit::detach(editPrice()); });
    header->addWidget(add);
    column->addLayout(header);
    column->addWidget(cardText(AppStrings::foodFormPricesDescription(), card, 2));
    chips_ = new QWidget(card);
    chips_->setObjectName(QStringLiteral("priceChips"));
    column->addWidget(chips_);
    // Drawn once with the empty list, so the empty hint shows until prices are set.
    rebuildChips();
}

void FoodPricingCard::setPrices(QList<double> prices) {
    prices_ = std::move(prices);
    rebuildChips();
    // Emitted on every call, even when the new list equals the old one.
    emit pricesChanged();
}

QCoro::Task<> FoodPricingCard::editPrice(std::optional<qsizetype> index, std::optional<double> initial) {
    // The card may be destroyed while the dialog is open, so after the await it is only reached
    // through this QPointer.
    QPointer<FoodPricingCard> self(this);
    const std::optional<double> price = co_await showPriceDialog(this, initial, index.has_value());
    if (!self || !price)
        co_return;
    // Merges with prices_ as they are after the dialog, not as they were when it opened.
    self->setPrices(withPrice(self->prices_, index, *price));
}

void FoodPricingCard::removePrice(qsizetype index) {
    // Out-of-range indexes are ignored, so a stale chip cannot remove past the end of the list.
    if (index < 0 || index >= prices_.size())
        return;
    QList<double> copy = prices_;
    copy.removeAt(index);
    setPrices(std::move(copy));
}

void FoodPricingCard::rebuildChips() {
    kit::clearChildren(chips_);
    // The old layout is deleted because a widget takes only one layout, and the next one may be a
    // column or a flow.
    delete chips_->layout();
    if (prices_.isEmpty()) {
        auto* column = new QVBoxLayout(chips_);
        column->setContentsMargins(0, 0, 0, 0);
        QLabel* hint = cardText(AppStrings::foodFormPriceEmptyHint(), chips_);
        hint->setObjectName(QStringLiteral("priceEmptyHint"));
        column->addWidget(hint);
        return;
    }
    auto* flow = new kit::FlowLayout(chips_, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < prices_.size(); ++i) {
        const double price = prices_.at(i);
        auto* chip = new RemovableChip(priceText(price), kit::Glyph::PriceTag, chips_);
        chip->setObjectName(QStringLiteral("priceChip%1").arg(i));
        connect(chip->body(), &QPushButton::clicked, this,
                [this, i, price] { kit::detach(editPrice(i, price)); });
        connect(chip->removeButton(), &QPushButton::clicked, this, [this, i] { removePrice(i); });
        flow->addWidget(chip);
    }
}

} // namespace orvane
