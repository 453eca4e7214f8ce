/*
 * Runs the food form. The constructor builds a title bar and a stack that switches between a
 * loading or failure view and the scrolled form, then starts from an empty food or by fetching the
 * edited one. Field values live partly in the cards and partly in this screen's members (flags,
 * category, ready time, picture). applyFood fills them, and handleSubmit reads them back into a
 * Food::Changes. Every asynchronous step keeps a QPointer to the screen and returns if it was
 * destroyed during an await. Submit and delete exclude each other through submitting_ and
 * deleting_, and both end in finishChange.
 */
#include "presentation/screens/food_menu/form/screen_food_menu_form.h"

#include "applications/models/request_food.h"
#include "presentation/components/alert_helper.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/components/error_state.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/submit_section.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/food_menu/form/cards_row.h"
#include "presentation/screens/food_menu/form/food_availability_card.h"
#include "presentation/screens/food_menu/form/food_delete_card.h"
#include "presentation/screens/food_menu/form/food_details_card.h"
#include "presentation/screens/food_menu/form/food_image_card.h"
#include "presentation/screens/food_menu/form/food_price_editor.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/media_picker.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/glyph.h>

#include <QCoro/QCoroTimer>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// Upper bound on the card column's width; buildPage centres the column between two stretches.
constexpr int kContentMaxWidth = 1100;

// An empty holder for a section that is rebuilt whole.
QWidget* sectionHolder(QWidget* parent) {
    auto* holder = new QWidget(parent);
    // The zero-margin layout is what rebuildSubmit and rebuildDelete add their rebuilt section
    // into.
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    return holder;
}

} // namespace

// editPath(42) gives "/food-menu/form/42"; the menu pushes "/food-menu/form" with no id for a new
// food.
QString ScreenFoodMenuForm::editPath(qint64 foodId) {
    return QStringLiteral("/food-menu/form/") + QString::number(foodId);
}

Food ScreenFoodMenuForm::emptyFood() {
    // start passes this to applyFood for a new food, so the form's flags begin available, not
    // featured and not ready-type; handleSubmit also falls back to it when selectedFood_ is empty.
    Food food;
    food.id = 0;
    food.minPrice = 0;
    food.category = 0;
    food.isAvailable = true;
    food.isFeatured = false;
    food.isReadyType = false;
    return food;
}

ScreenFoodMenuForm::ScreenFoodMenuForm(std::optional<qint64> foodId, QWidget* parent)
    : QWidget(parent)
    , cubit_(kit::lookup<FoodCubit>(this))
    , foodId_(foodId) {
    setObjectName(QStringLiteral("screenFoodMenuForm"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title tells create from edit by whether an id was given.
    column->addWidget(new TitleBar(
        {.title = isEditMode() ? AppStrings::foodFormEditTitle() : AppStrings::foodFormCreateTitle(),
         .back = TitleBar::Back::whenPushed,
         .look = TitleBar::Look::page},
        this));
    // Order matters: buildBody creates body_, buildForm adds the form page to it, and start may
    // show either page, so both must exist before it runs.
    buildBody(column);
    buildForm();
    bindCategories();
    start();
}

// The stack of the loading or failure view and the form.
void ScreenFoodMenuForm::buildBody(QVBoxLayout* column) {
    auto* holder = new QWidget(this);
    body_ = new QStackedLayout(holder);
    initialView_ = new QWidget(holder);
    initialView_->setObjectName(QStringLiteral("foodFormInitial"));
    // The empty layout is filled by showInitialState with a loading text or an error state.
    new QVBoxLayout(initialView_);
    body_->addWidget(initialView_);
    // Stretch 1 gives the stack all the height below the title bar.
    column->addWidget(holder, 1);
}

void ScreenFoodMenuForm::bindCategories() {
    kit::bindBuilder(
        cubit_, this, [this](const FoodState& state) { rebuildCategory(state); },
        [](const FoodState& previous, const FoodState& next) {
            // Only a change in the categories' status or list rebuilds the drop-down; other state
            // changes, such as a food load, leave it alone.
            return previous.categoriesStatus != next.categoriesStatus ||
                   previous.foodCategories != next.foodCategories;
        });
}

// A new food starts empty; an edited one waits for its details.
void ScreenFoodMenuForm::start() {
    if (!isEditMode()) {
        // This is read before applyFood, because applyFood fetches categories itself when there
        // are none; the fetch below then runs only when categories were already there, so exactly
        // one fetch starts either way.
        const bool asked = cubit_.state().foodCategories.isEmpty();
        applyFood(emptyFood()); // asks for the categories when the holder has none
        if (!asked)
            kit::detach(fetchCategories());
    } else {
        // Edit mode shows the loading text first; the zero timer queues the fetch to the event
        // loop, so it begins after construction returns.
        waitingForDetails_ = true;
        showInitialState();
        QTimer::singleShot(0, this, [this] { kit::detach(fetchDetails()); });
    }
}

void ScreenFoodMenuForm::mousePressEvent(QMouseEvent* event) {
    // A click on empty form space takes focus away from the field being edited.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void ScreenFoodMenuForm::showInitialState() {
    // Once any food was applied, the form stays; the loading and error views only cover a form
    // that never got its details.
    if (detailsApplied_) {
        body_->setCurrentWidget(form_);
        return;
    }
    // The view is rebuilt each time, so the old label or error state is dropped first.
    kit::clearChildren(initialView_);
    auto* layout = static_cast<QVBoxLayout*>(initialView_->layout());
    // An empty loadError_ means still loading; otherwise the error state offers a retry that runs
    // fetchDetails again.
    if (loadError_.isEmpty()) {
        auto* text = new QLabel(AppStrings::foodFormLoadingDetails(), initialView_);
        text->setObjectName(QStringLiteral("foodFormLoadingDetails"));
        text->setAlignment(Qt::AlignCenter);
        layout->addWidget(text);
    } else {
        auto* error = new ErrorState(
            {loadError_, [this] { kit::detach(fetchDetails()); }, kit::Glyph::ErrorOutline}, initialView_);
        error->setObjectName(QStringLiteral("foodFormLoadError"));
        layout->addWidget(error);
    }
    body_->setCurrentWidget(initialView_);
}

void ScreenFoodMenuForm::buildForm() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("foodFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable so the page follows the scroll area's width; with the horizontal bar off, the page
    // only scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildPage(scroll));
    form_ = scroll;
    body_->addWidget(form_);
    // Enter in the form presses whatever submit button submitHolder_ shows at that moment;
    // submitHolder_ is already set because buildPage ran just above.
    kit::EnterSubmits::install(form_, [holder = QPointer<QWidget>(submitHolder_)]() -> QAbstractButton* {
        return SubmitSection::shownButtonIn(holder);
    });
    // The submit and delete sections are first built here, after their holders exist, and are
    // later rebuilt whole on each change.
    rebuildSubmit();
    rebuildDelete();
}

// The page's ground with the cards in a column of at most kContentMaxWidth, centred.
QWidget* ScreenFoodMenuForm::buildPage(QWidget* parent) {
    auto* page = new SurfaceBox(getLightTheme().styles.formGround, parent);
    page->setObjectName(QStringLiteral("foodFormPage"));
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto* content = new QWidget(page);
    content->setObjectName(QStringLiteral("foodFormContent"));
    content->setMaximumWidth(kContentMaxWidth);
    // Zero-stretch spacers on both sides, with the content at stretch 1, centre the column once it
    // reaches kContentMaxWidth.
    centre->addStretch(0);
    centre->addWidget(content, 1);
    centre->addStretch(0);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(buildIntroCard(content));
    column->addWidget(buildCards(content));
    pricing_ = new FoodPricingCard(content);
    column->addWidget(pricing_);
    availability_ = new FoodAvailabilityCard(content);
    // The card only reports toggles; the screen keeps the flags and pushes them back through
    // updateAvailability, so the card shows what the screen holds.
    connect(availability_, &FoodAvailabilityCard::availableToggled, this, [this](bool on) {
        isAvailable_ = on;
        updateAvailability();
    });
    connect(availability_, &FoodAvailabilityCard::featuredToggled, this, [this](bool on) {
        isFeatured_ = on;
        updateAvailability();
    });
    column->addWidget(availability_);
    submitHolder_ = sectionHolder(content);
    column->addWidget(submitHolder_);
    // Only an edited food gets a delete holder; rebuildDelete returns early while it stays null.
    if (isEditMode()) {
        deleteHolder_ = sectionHolder(content);
        column->addWidget(deleteHolder_);
    }
    // The trailing stretch keeps the cards at the top when the page is taller than they are.
    column->addStretch(1);
    return page;
}

QWidget* ScreenFoodMenuForm::buildIntroCard(QWidget* parent) {
    QFrame* card = menuCard(parent, "foodFormIntro");
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    constexpr int iconSize = 28;
    auto* icon = new QLabel(card);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::MenuBook, iconSize, getLightTheme().colorScheme.primary));
    // The label is fixed to the pixmap's 28-pixel size and pinned to the top of the row.
    icon->setFixedSize(iconSize, iconSize);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(cardText(AppStrings::foodFormMainDescription(), card, 3), 1);
    return card;
}

// The details and picture cards, side by side on a wide page.
QWidget* ScreenFoodMenuForm::buildCards(QWidget* parent) {
    auto* cards = new CardsRow(parent);
    cards->setObjectName(QStringLiteral("foodFormCardsRow"));
    cardsRow_ = cards->boxLayout();
    details_ = new FoodDetailsCard(cards);
    // The stand-in text follows the name; the picture stays as it is.
    connect(details_, &FoodDetailsCard::nameEdited, this,
            [this] { image_->setFallbackText(fallbackText()); });
    // The chosen category is only stored here; validate and handleSubmit read it.
    connect(details_, &FoodDetailsCard::categoryChosen, this, [this](qint64 id) { categoryId_ = id; });
    connect(details_, &FoodDetailsCard::preparationChosen, this, [this](bool readyType) {
        isReadyType_ = readyType;
        updatePreparation();
    });
    // The time picker runs detached; its result lands in readyTime_ when it resolves.
    connect(details_, &FoodDetailsCard::readyTimeAsked, this, [this] { kit::detach(pickReadyTime()); });
    cardsRow_->addWidget(details_, 1, Qt::AlignTop);
    image_ = new FoodImageCard(cards);
    // The picker runs detached, and pickImage stores whatever comes back.
    connect(image_, &FoodImageCard::addAsked, this, [this] { kit::detach(pickImage()); });
    cardsRow_->addWidget(image_, 1, Qt::AlignTop);
    return cards;
}

void ScreenFoodMenuForm::updatePreparation() {
    details_->showPreparation(isReadyType_, readyTime_);
}

void ScreenFoodMenuForm::updateAvailability() {
    availability_->showFlags(isAvailable_, isFeatured_);
}

void ScreenFoodMenuForm::rebuildCategory(const FoodState& state) {
    details_->showCategories(state, categoryId_);
}

QString ScreenFoodMenuForm::fallbackText() const {
    const QString name = details_->nameField()->text();
    // Only an empty name falls back; a name made only of spaces is shown as it is, since the text
    // is not trimmed.
    return name.isEmpty() ? AppStrings::foodFormImageFallback() : name;
}

void ScreenFoodMenuForm::rebuildImagePreview() {
    // A file name goes along only with a picked picture; after applyFood, or when the picture
    // comes from imageUrl_, it stays empty.
    std::optional<QString> pickedName;
    if (pickedFile_)
        pickedName = pickedFile_->name;
    image_->showPicture(pickedBytes_, imageUrl_, fallbackText(), pickedName);
}

void ScreenFoodMenuForm::rebuildSubmit() {
    // The section is rebuilt from submitting_ and submitError_, so each change to those is
    // followed by a call here.
    kit::clearChildren(submitHolder_);
    auto* section = new SubmitSection(
        {[this] { kit::detach(handleSubmit()); },
         isEditMode() ? AppStrings::update() : AppStrings::foodFormCreateButton(), submitting_, submitError_},
        submitHolder_);
    section->setObjectName(QStringLiteral("foodSubmitSection"));
    // A save waits while a delete runs.
    section->button()->setEnabled(!submitting_ && !deleting_);
    submitHolder_->layout()->addWidget(section);
}

void ScreenFoodMenuForm::rebuildDelete() {
    // Create mode has no delete holder, so this does nothing there.
    if (!deleteHolder_)
        return;
    kit::clearChildren(deleteHolder_);
    // The delete card is disabled while a save runs, matching the submit button's rule.
    auto* card = new FoodDeleteCard(
        {.deleting = deleting_, .enabled = !submitting_, .onDelete = [this] { kit::detach(handleDelete()); }},
        deleteHolder_);
    deleteHolder_->layout()->addWidget(card);
}

void ScreenFoodMenuForm::applyFood(const Food& food) {
    // selectedFood_ is the base handleSubmit copies the changes onto, so the request carries the
    // loaded food with the form's edits.
    selectedFood_ = food;
    details_->nameField()->setText(food.name);
    details_->descriptionField()->setText(food.description.value_or(QString()));
    // A missing duration shows an empty field rather than 0.
    details_->durationField()->setText(food.duration ? QString::number(*food.duration) : QString());
    QList<double> prices = food.prices;
    // Prices are shown in ascending order; for example, {12, 5, 8} shows as 5, 8, 12.
    std::sort(prices.begin(), prices.end());
    pricing_->setPrices(std::move(prices));
    isAvailable_ = food.isAvailable;
    isFeatured_ = food.isFeatured;
    isReadyType_ = food.isReadyType;
    categoryId_ = food.category;
    // Seconds and milliseconds are dropped: a ready time of 14:35:50 is kept as 14:35.
    readyTime_ =
        food.readyTime
            ? std::optional<QTime>(QTime(food.readyTime->time().hour(), food.readyTime->time().minute()))
            : std::nullopt;
    imageUrl_ = food.image;
    // Applying a food drops any picked picture, so the preview falls back to the food's image URL.
    pickedFile_.reset();
    pickedBytes_.reset();
    // From here on, showInitialState shows the form instead of the loading or error view.
    detailsApplied_ = true;
    updatePreparation();
    updateAvailability();
    rebuildImagePreview();
    rebuildCategory(cubit_.state());
    body_->setCurrentWidget(form_);
    // Categories are fetched only if the holder has none yet.
    if (cubit_.state().foodCategories.isEmpty())
        kit::detach(fetchCategories());
}

QCoro::Task<> ScreenFoodMenuForm::fetchDetails() {
    // Only edit mode has an id; a new food has nothing to fetch.
    if (!foodId_)
        co_return;
    // The guard detects the screen being destroyed during the await, after which no member may be
    // touched.
    QPointer<ScreenFoodMenuForm> self(this);
    const qint64 id = *foodId_;
    waitingForDetails_ = true;
    // The holder is reached through a copied pointer, not through this, across the await.
    FoodCubit* cubit = &cubit_;
    co_await cubit->fetchFood(id);
    // The holder's state right now is what this call left: its own outcome.
    if (!self)
        co_return;
    waitingForDetails_ = false;
    const FoodState& state = cubit->state();
    if (state.status == FoodStatus::loaded) {
        if (state.selectedFood && state.selectedFood->id == id) {
            loadError_.clear();
            applyFood(*state.selectedFood);
            co_return;
        }
        loadError_ = AppStrings::foodFormErrorNotFound(); // nothing, or another food, came back
    } else {
        // A missing or empty message falls back to the generic load text, and only a real message
        // is also raised as an alert.
        loadError_ = state.errorMessage && !state.errorMessage->isEmpty()
                         ? *state.errorMessage
                         : AppStrings::foodFormErrorLoadFailed();
        if (state.errorMessage && !state.errorMessage->isEmpty())
            AlertHelper::show(this, *state.errorMessage, AlertType::error);
    }
    // Both failure branches end in the error view, whose retry calls fetchDetails again.
    showInitialState();
}

QCoro::Task<> ScreenFoodMenuForm::fetchCategories() {
    QPointer<ScreenFoodMenuForm> self(this);
    waitingForCategories_ = true;
    FoodCubit* cubit = &cubit_;
    co_await cubit->fetchCategories();
    if (!self)
        co_return;
    waitingForCategories_ = false;
    const FoodState& state = cubit->state();
    // A failed categories load only raises an alert, with the holder's message or the form's
    // category text.
    if (state.categoriesStatus != FoodStatus::loaded)
        AlertHelper::show(this,
                          state.errorMessage && !state.errorMessage->isEmpty()
                              ? *state.errorMessage
                              : AppStrings::foodFormCategoryError(),
                          AlertType::error);
}

QCoro::Task<> ScreenFoodMenuForm::pickImage() {
    QPointer<ScreenFoodMenuForm> self(this);
    const std::optional<QList<PickedFile>> files = co_await MediaPicker::pickMedia(this);
    // A cancelled picker (no value) or an empty pick changes nothing; when several files come
    // back, only the first is used.
    if (!self || !files || files->isEmpty())
        co_return;
    self->pickedFile_ = files->first();
    self->pickedBytes_ = files->first().bytes;
    // A picked file replaces the stored URL, so the preview shows the new picture and the request
    // sends no old image URL.
    self->imageUrl_.reset();
    self->rebuildImagePreview();
}

QCoro::Task<> ScreenFoodMenuForm::pickReadyTime() {
    QPointer<ScreenFoodMenuForm> self(this);
    // The picker opens at the current ready time, or at the clock's time when none is set.
    const QTime start = readyTime_.value_or(QTime::currentTime());
    const std::optional<QTime> picked = co_await showTimePicker(this, AppStrings::selectTime(), start);
    if (!self || !picked)
        co_return;
    self->readyTime_ = *picked;
    self->updatePreparation();
}

bool ScreenFoodMenuForm::validate() {
    // Every check runs, so each field shows its own error: each line calls the check before
    // and-ing in the earlier result, so no check is short-circuited.
    bool valid = details_->nameField()->validate();
    // The drop-down is checked while it shows; during a categories load the food keeps its own.
    valid = details_->checkCategory(categoryId_.has_value()) && valid;
    valid = details_->descriptionField()->validate() && valid;
    valid = details_->durationField()->validate() && valid;
    return valid;
}

QCoro::Task<> ScreenFoodMenuForm::handleSubmit() {
    // A second submit, or one during a delete, is ignored.
    if (submitting_ || deleting_)
        co_return;
    // Clearing focus ends editing in the focused field before its value is read and checked.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The old error is cleared on screen before validation, so a failed check shows no stale
    // message.
    submitError_.clear();
    rebuildSubmit();
    if (!validate())
        co_return;
    // A new food needs a picture, either a picked file or a non-empty URL; an edited one may be
    // saved without.
    if (!isEditMode() && !pickedFile_ && !(imageUrl_ && !imageUrl_->isEmpty())) {
        submitError_ = AppStrings::foodFormImageRequired();
        rebuildSubmit();
        co_return;
    }
    Food::Changes changes;
    changes.name = details_->nameField()->text().trimmed();
    const QString description = details_->descriptionField()->text().trimmed();
    // A blank description, after trimming, is left unset rather than sent as empty text.
    if (!description.isEmpty())
        changes.description = description;
    changes.category = categoryId_;
    changes.isAvailable = isAvailable_;
    changes.isFeatured = isFeatured_;
    changes.isReadyType = isReadyType_;
    // Prices are sent in ascending order, as applyFood showed them.
    QList<double> prices = pricing_->prices();
    std::sort(prices.begin(), prices.end());
    changes.prices = prices;
    const QString duration = details_->durationField()->text();
    // Duration is sent only for a food that is not ready-type; toLongLong gives 0 for text that is
    // not a number.
    if (!isReadyType_ && !duration.isEmpty())
        changes.duration = duration.toLongLong();
    // A ready time is sent as today's date at the picked time.
    if (isReadyType_ && readyTime_)
        changes.readyTime = QDateTime(QDate::currentDate(), *readyTime_);
    // imageUrl_ is unset after a pick, so the new picture then travels only as pickedFile_ in the
    // request.
    if (imageUrl_)
        changes.image = imageUrl_;
    RequestFood request{selectedFood_.value_or(emptyFood()).copyWith(changes), pickedFile_};
    // From here, both sections show the busy state and block a second submit or a delete.
    submitting_ = true;
    rebuildSubmit();
    rebuildDelete();

    QPointer<ScreenFoodMenuForm> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // after the next frame
    if (!self)
        co_return;
    FoodCubit* cubit = &cubit_;
    // Edit mode updates and create mode adds; either outcome is read from the holder's state right
    // after the await.
    if (isEditMode())
        co_await cubit->updateFood(std::move(request));
    else
        co_await cubit->addFood(std::move(request));
    if (!self)
        co_return;
    self->finishChange(cubit->state());
}

QCoro::Task<> ScreenFoodMenuForm::handleDelete() {
    // A delete is refused while either action runs, and without an id.
    if (deleting_ || submitting_ || !foodId_)
        co_return;
    QPointer<ScreenFoodMenuForm> self(this);
    ConfirmationOptions options;
    options.confirmLabel = AppStrings::foodFormDeleteButton();
    options.cancelLabel = AppStrings::cancel();
    options.isDestructive = true;
    options.filledConfirm = true;
    const std::optional<bool> confirmed = co_await showConfirmationDialog(
        this, AppStrings::foodFormDeleteTitle(), AppStrings::foodFormDeleteMessage(), options);
    // The flags are checked again because a save may have started while the dialog was open; a
    // dismissed dialog (no value) counts as no.
    if (!self || confirmed != true || self->deleting_ || self->submitting_)
        co_return;
    self->deleting_ = true;
    self->submitError_.clear();
    self->rebuildSubmit();
    self->rebuildDelete();
    FoodCubit* cubit = &self->cubit_;
    // foodId_ is read through self, which the check above shows still exists.
    co_await cubit->deleteFood(*self->foodId_);
    if (!self)
        co_return;
    self->finishChange(cubit->state());
}

void ScreenFoodMenuForm::finishChange(const FoodState& state) {
    // Both flags are cleared whichever action ended, since only one can run at a time.
    submitting_ = false;
    deleting_ = false;
    // Success closes the screen with true, which makes the menu screen reload.
    if (state.status == FoodStatus::loaded) {
        closeWithTrue();
        return;
    }
    // A failure without a message leaves the section with no error text and raises no alert.
    submitError_ = state.errorMessage.value_or(QString());
    if (!submitError_.isEmpty())
        AlertHelper::show(this, submitError_, AlertType::error);
    rebuildSubmit();
    rebuildDelete();
}

void ScreenFoodMenuForm::closeWithTrue() {
    kit::Navigator& navigator = kit::Navigator::of(this);
    // The pop happens only when there is a screen to go back to; otherwise the form stays open.
    if (navigator.canPop())
        navigator.popWith(true);
}

} // namespace orvane
