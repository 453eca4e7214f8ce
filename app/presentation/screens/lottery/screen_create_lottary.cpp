/*
 * Implements the lottery creation form, backed by a LottaryCubit the screen attaches to itself.
 * The current food, price, start and end are kept on the screen. The holder's state drives the
 * loading page, the food list, the price helper text and the submit spinner; errors from the
 * holder appear as snack bars. Submitting validates every field, requires an end after the start,
 * creates the lottery and pops back only when the holder records no error.
 */
#include "presentation/screens/lottery/screen_create_lottary.h"

#include "presentation/components/app_drop_down.h"
#include "presentation/components/app_elevated_button.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/components/field_button.h"
#include "presentation/components/loading_state.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/lottary/lottary_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/lottery/lottery_screen_parts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/core/l10n/localization.h>
#include <kit/core/support/detach.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/spinner.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The names the lottery form's tests and journeys know its pickers by.
const PickerNames kPickerNames{QStringLiteral("lotteryDatePicker"), QStringLiteral("lotteryTimePicker"),
                               QStringLiteral("pickerCancelButton"), QStringLiteral("pickerConfirmButton")};

// Starts hidden; setError shows it only while there is a message.
QLabel* errorLine(QWidget* parent, const char* name) {
    auto* line = new QLabel(parent);
    line->setObjectName(QLatin1String(name));
    const AppTheme& theme = getLightTheme();
    applyTextStyle(line, theme, theme.styles.fieldError);
    line->hide();
    return line;
}

// Text and visibility both follow the optional, so nullopt clears and hides the line.
void setError(QLabel* line, const std::optional<QString>& error) {
    line->setText(error.value_or(QString()));
    line->setVisible(error.has_value());
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    const AppTheme& theme = getLightTheme();
    applyTextStyle(label, theme, theme.styles.fieldCaption);
    return label;
}

QComboBox* dropDown(QWidget* parent, const char* name) {
    auto* box = new AppDropDown(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// Formatted in the app's current locale: for example "Mar 5, 3:07 PM" in English, with month names
// from that locale.
QString ScreenCreateLottary::dateFieldText(const QDateTime& dateTime) {
    return uiLocale().toString(dateTime, QStringLiteral("MMM d, h:mm AP"));
}

// Text made only of spaces counts as missing, just like an empty field.
std::optional<QString> ScreenCreateLottary::titleError(const QString& text) {
    // Blanks alone are no title.
    if (text.trimmed().isEmpty())
        return AppStrings::errorLottaryFormMissing();
    return std::nullopt;
}

// An empty field is missing; anything that is not a base-10 integer, or is 100 or lower, is too
// low. "101" passes, while "100" and "abc" fail.
std::optional<QString> ScreenCreateLottary::joinersError(const QString& text) {
    if (text.isEmpty())
        return AppStrings::errorLottaryFormMissing();
    bool ok = false;
    const qint64 limit = text.toLongLong(&ok, 10);
    if (!ok || limit <= 100)
        return AppStrings::errorLottaryJoinersTooLow();
    return std::nullopt;
}

ScreenCreateLottary::ScreenCreateLottary(QWidget* parent)
    : QWidget(parent)
    , cubit_(provideOwnLottaryCubit(this)) {
    setObjectName(QStringLiteral("screenCreateLottary"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TitleBar({.title = AppStrings::lottaryCreateHeader(),
                                    .back = TitleBar::Back::whenPushed,
                                    .look = TitleBar::Look::centred},
                                   this));
    // Must come before the fields below, because form_ is created inside buildPages.
    column->addWidget(buildPages(), 1);

    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(14);
    auto* description = new QLabel(AppStrings::lottaryCreateDescription(), form_);
    description->setWordWrap(true);
    applyTextStyle(description, getLightTheme(), getLightTheme().styles.formLead);
    fields->addWidget(description);
    buildTitleField(fields);
    buildFoodField(fields);
    buildPriceField(fields);
    fields->addLayout(buildDateFields());
    buildJoinersField(fields);
    buildSubmit(fields);
    fields->addStretch(1);

    // Shows "select" on both date buttons and the price box's "choose a food first" placeholder
    // before any state arrives.
    refreshDates();
    fillPrices();
    kit::bindBuilder(cubit_, this, [this](const LottaryState& state) { build(state); });
    kit::bindListener(
        cubit_, this,
        [this](const LottaryState& state) {
            if (state.error && !state.error->isEmpty())
                showPlainSnackBar(this, *state.error);
        },
        [](const LottaryState& previous, const LottaryState& next) {
            // Fires only when the error changes to a non-empty one, so the same error is not shown
            // twice.
            return previous.error != next.error && next.error && !next.error->isEmpty();
        });
    // Started without waiting; build reacts to the loading flag and the foods as they arrive.
    kit::detach(cubit_.loadFoods());
}

// The loading page while the foods first come, and the scrolled form, centred and at most 640 wide.
QWidget* ScreenCreateLottary::buildPages() {
    auto* holder = new QWidget(this);
    pages_ = new QStackedLayout(holder);
    loading_ = new LoadingState(holder);
    loading_->setObjectName(QStringLiteral("createLottaryLoading"));
    pages_->addWidget(loading_);

    auto* scroll = new QScrollArea(holder);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* centring = new QWidget(scroll);
    auto* centringRow = new QHBoxLayout(centring);
    centringRow->setContentsMargins(16, 16, 16, 24);
    form_ = new QWidget(centring);
    form_->setObjectName(QStringLiteral("createLottaryForm"));
    form_->setMaximumWidth(640);
    centringRow->addWidget(form_, 1, Qt::AlignTop);
    scroll->setWidget(centring);
    pages_->addWidget(scroll);
    return holder;
}

void ScreenCreateLottary::buildTitleField(QVBoxLayout* fields) {
    fields->addWidget(caption(AppStrings::lottaryFieldTitle(), form_));
    AppTextField::Params titleParams;
    titleParams.hint = AppStrings::lottaryFieldTitle();
    titleParams.maxLength = 100;
    titleParams.validator = &ScreenCreateLottary::titleError;
    title_ = new AppTextField(titleParams, form_);
    title_->setObjectName(QStringLiteral("lotteryTitleField"));
    fields->addWidget(title_);
}

void ScreenCreateLottary::buildFoodField(QVBoxLayout* fields) {
    fields->addWidget(caption(AppStrings::lottaryFieldFood(), form_));
    foodSpinner_ = new LoadingState(form_, 24);
    foodSpinner_->setObjectName(QStringLiteral("lotteryFoodLoading"));
    fields->addWidget(foodSpinner_);
    foodBox_ = dropDown(form_, "lotteryFoodField");
    foodBox_->setPlaceholderText(AppStrings::lottaryFieldSelect());
    connect(foodBox_, &QComboBox::activated, this, &ScreenCreateLottary::chooseFood);
    fields->addWidget(foodBox_);
    foodError_ = errorLine(form_, "lotteryFoodError");
    fields->addWidget(foodError_);
}

void ScreenCreateLottary::buildPriceField(QVBoxLayout* fields) {
    const AppTheme& theme = getLightTheme();
    fields->addWidget(caption(AppStrings::lottaryFieldPrice(), form_));
    priceBox_ = dropDown(form_, "lotteryPriceField");
    // Disabled, the box shows only its hint; that one has to read.
    priceBox_->setStyleSheet(priceBox_->styleSheet() + comboDisabledInkSheet(theme));
    connect(priceBox_, &QComboBox::activated, this, [this](int index) {
        // The index lines up with food_->prices because fillPrices adds items in that order.
        if (food_ && index >= 0 && index < food_->prices.size())
            price_ = food_->prices[index];
    });
    fields->addWidget(priceBox_);
    priceHelper_ = new QLabel(form_);
    priceHelper_->setObjectName(QStringLiteral("lotteryPriceHelper"));
    priceHelper_->setWordWrap(true);
    applyTextStyle(priceHelper_, theme, theme.styles.fieldHelper);
    fields->addWidget(priceHelper_);
    priceError_ = errorLine(form_, "lotteryPriceError");
    fields->addWidget(priceError_);
}

// The start and the end side by side, each a field that opens the pickers.
QLayout* ScreenCreateLottary::buildDateFields() {
    const AppTheme& theme = getLightTheme();
    auto* dates = new QHBoxLayout;
    dates->setSpacing(12);
    // pick is a pointer to pickStart or pickEnd; the click starts that coroutine detached.
    const auto dateField = [this, dates, &theme](const QString& label, const char* name, auto pick) {
        auto* box = new QVBoxLayout;
        box->setSpacing(6);
        box->addWidget(caption(label, form_));
        auto* button = new FieldButton(theme.styles.fieldButton, form_);
        button->setObjectName(QLatin1String(name));
        button->setIcon(kit::glyphIcon(kit::Glyph::DateRange, theme.styles.fieldIcon));
        connect(button, &QAbstractButton::clicked, this, [this, pick] { kit::detach((this->*pick)()); });
        box->addWidget(button);
        dates->addLayout(box, 1);
        return button;
    };
    startButton_ =
        dateField(AppStrings::lottaryFieldStart(), "lotteryStartField", &ScreenCreateLottary::pickStart);
    endButton_ = dateField(AppStrings::lottaryFieldEnd(), "lotteryEndField", &ScreenCreateLottary::pickEnd);
    return dates;
}

void ScreenCreateLottary::buildJoinersField(QVBoxLayout* fields) {
    fields->addWidget(caption(AppStrings::lottaryFieldJoiners(), form_));
    AppTextField::Params joinersParams;
    joinersParams.hint = AppStrings::lottaryFieldJoiners();
    joinersParams.keyboardType = KeyboardType::number;
    joinersParams.textInputAction = TextInputAction::done;
    joinersParams.validator = &ScreenCreateLottary::joinersError;
    joiners_ = new AppTextField(joinersParams, form_);
    joiners_->setObjectName(QStringLiteral("lotteryJoinersField"));
    fields->addWidget(joiners_);
}

void ScreenCreateLottary::buildSubmit(QVBoxLayout* fields) {
    constexpr int kHeight = 52;
    submit_ = new AppElevatedButton([this] { kit::detach(submit()); }, AppStrings::lottaryCreateAction(),
                                    false, form_);
    submit_->setObjectName(QStringLiteral("lotterySubmitButton"));
    submit_->setFixedHeight(kHeight);
    fields->addSpacing(6);
    fields->addWidget(submit_);
    kit::EnterSubmits::install(form_, submit_);
}

void ScreenCreateLottary::build(const LottaryState& state) {
    // The full-page spinner shows only while the first foods load; a reload that already has foods
    // keeps the form visible.
    pages_->setCurrentIndex(state.isFoodsLoading && state.foods.isEmpty() ? 0 : 1);
    foodSpinner_->setVisible(state.isFoodsLoading);
    foodBox_->setVisible(!state.isFoodsLoading);
    // Refills only when the list differs by id, name or prices, so repeated state updates do not
    // clear the box and its selection.
    if (!(state.foods.size() == foods_.size() &&
          std::equal(state.foods.cbegin(), state.foods.cend(), foods_.cbegin(),
                     [](const LottaryFood& a, const LottaryFood& b) {
                         return a.id == b.id && a.name == b.name && a.prices == b.prices;
                     })))
        fillFoods(state.foods);
    priceHelper_->setText(AppStrings::lotteryFoodHelperText(state.priceLimit));
    submit_->setLoading(state.isSubmitting);
}

void ScreenCreateLottary::fillFoods(const QList<LottaryFood>& foods) {
    foods_ = foods;
    foodBox_->clear();
    for (const LottaryFood& food : foods_)
        foodBox_->addItem(outsideText(food.name), food.id);
    // Keeps the chosen food when its id is still in the new list; otherwise food, price and price
    // list are reset.
    int keep = -1;
    if (food_)
        for (int i = 0; i < foods_.size(); ++i)
            if (foods_[i].id == food_->id)
                keep = i;
    // Index -1 leaves the box empty, showing its placeholder.
    foodBox_->setCurrentIndex(keep);
    if (keep < 0) {
        food_.reset();
        price_.reset();
        fillPrices();
    }
}

// A new food brings its first price.
void ScreenCreateLottary::chooseFood(int index) {
    if (index < 0 || index >= foods_.size())
        return;
    food_ = foods_[index];
    // Picking a food preselects its first price, or none when it has no prices.
    price_ = food_->prices.isEmpty() ? std::nullopt : std::optional<double>(food_->prices.first());
    setError(foodError_, std::nullopt);
    fillPrices();
}

void ScreenCreateLottary::fillPrices() {
    priceBox_->clear();
    const QList<double> prices = food_ ? food_->prices : QList<double>();
    for (double value : prices)
        priceBox_->addItem(QString::number(value, 'f', 2), value);
    priceBox_->setEnabled(!prices.isEmpty());
    // Without a food the box has nothing to offer: it says what comes first.
    priceBox_->setPlaceholderText(food_ ? QString() : AppStrings::lottaryFieldPriceAfterFood());
    // Looks up the kept price by exact value; if it is missing or unset, the box shows no
    // selection.
    priceBox_->setCurrentIndex(price_ ? int(prices.indexOf(*price_)) : -1);
    // With nothing to choose, an earlier "missing price" error is cleared.
    if (prices.isEmpty())
        setError(priceError_, std::nullopt);
}

void ScreenCreateLottary::refreshDates() {
    startButton_->setText(start_ ? dateFieldText(*start_) : AppStrings::lottaryFieldSelect());
    endButton_->setText(end_ ? dateFieldText(*end_) : AppStrings::lottaryFieldSelect());
}

QCoro::Task<> ScreenCreateLottary::pickStart() {
    co_await pickInto(&ScreenCreateLottary::start_);
}

QCoro::Task<> ScreenCreateLottary::pickEnd() {
    co_await pickInto(&ScreenCreateLottary::end_);
}

QCoro::Task<> ScreenCreateLottary::pickInto(std::optional<QDateTime> ScreenCreateLottary::*field) {
    QPointer<ScreenCreateLottary> self(this);
    const QDate today = QDate::currentDate();
    // The days offered run from today to January 1 of the year after next, with the picker names
    // used in tests.
    const DateTimePick pick{{}, {}, today, QDate(today.year() + 2, 1, 1), kPickerNames};
    const std::optional<QDateTime> picked = co_await pickDateTime(this, this->*field, pick);
    // A cancel, or the screen closing during the pick, leaves the previous value in place.
    if (!self || !picked)
        co_return;
    // Writes whichever member was passed: start_ or end_.
    this->*field = picked;
    refreshDates();
}

// Every field shows its own message; all are checked.
bool ScreenCreateLottary::validate() {
    bool valid = title_->validate();
    // Joiners is validated before the && so its message appears even when the title already
    // failed.
    valid = joiners_->validate() && valid;
    const std::optional<QString> missing =
        food_ ? std::nullopt : std::optional<QString>(AppStrings::errorLottaryFormMissing());
    setError(foodError_, missing);
    // A price is required only when the chosen food offers some prices.
    const bool needsPrice = food_ && !food_->prices.isEmpty() && !price_;
    setError(priceError_,
             needsPrice ? std::optional<QString>(AppStrings::errorLottaryFormMissing()) : std::nullopt);
    return valid && !missing && !needsPrice;
}

QCoro::Task<> ScreenCreateLottary::submit() {
    // A second press while a creation is running is ignored.
    if (cubit_.state().isSubmitting)
        co_return;
    // validate does not check the dates, so a missing start or end is reported here through the
    // snack bar.
    if (!validate() || !food_ || !start_ || !end_ || !price_) {
        showPlainSnackBar(this, AppStrings::errorLottaryFormMissing());
        co_return;
    }
    // An end equal to the start is rejected too; the end must be strictly later.
    if (*end_ <= *start_) {
        showPlainSnackBar(this, AppStrings::errorLottaryEndBeforeStart());
        co_return;
    }
    Lottary lottary;
    lottary.id = 0;
    lottary.foodData = *food_;
    // The title is stored trimmed, matching titleError's check.
    lottary.title = title_->text().trimmed();
    lottary.start = *start_;
    lottary.end = *end_;
    // Already checked by joinersError to be an integer above 100.
    lottary.joinersLimit = joiners_->text().toLongLong();
    lottary.priceValue = *price_;
    lottary.joinersCount = 0;
    lottary.status = LotteryStatus::scheduled;
    QPointer<ScreenCreateLottary> self(this);
    co_await cubit_.createLottary(lottary);
    // The holder keeps the creation's failure as its error: then the form stays as it was.
    if (!self || cubit_.state().error)
        co_return;
    kit::Navigator& navigator = kit::Navigator::of(this);
    // Returns to the previous page only when there is one to return to; otherwise the screen
    // stays.
    if (navigator.canPop())
        navigator.pop();
}

} // namespace orvane
