#include "presentation/screens/food_menu/form/screen_food_menu_form.h"

#include "applications/models/request_food.h"
#include "presentation/components/alert_helper.h"
#include "presentation/components/app_drop_down.h"
#include "presentation/components/app_image.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/components/error_state.h"
#include "presentation/components/glyph_button.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/submit_section.h"
#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/food_menu/form/food_price_editor.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/media_picker.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/containers.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/spinner.h>

#include <QCoro/QCoroTimer>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kSideBySideWidth = 900; // the general and picture cards stand side by side above it
constexpr int kCardGap = 16;
constexpr int kDeleteButtonEndWidth = 600;

// A box that keeps 16:9 and paints a picture cut to cover it, with rounded corners.
class PicturePreview : public QWidget {
public:
    explicit PicturePreview(QWidget* parent)
        : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }
    QSize sizeHint() const override { return {320, 180}; }
    void setImage(QImage image) {
        image_ = std::move(image);
        update();
    }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(rect(), 12, 12);
        painter.setClipPath(clip);
        painter.fillRect(rect(), colors::grey100);
        if (image_.isNull())
            return;
        const QSize scaled = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

// A 16:9 holder for one child that fills it: its height follows its width.
class RatioBox : public QWidget {
public:
    explicit RatioBox(QWidget* parent)
        : QWidget(parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(180);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const int height = std::max(0, event->size().width() * 9 / 16);
        if (height != this->height())
            setFixedHeight(height);
        QWidget::resizeEvent(event);
    }
};

// The delete section: its button at the end when wider than kDeleteButtonEndWidth, else at the
// start.
class DeleteSection : public QFrame {
public:
    DeleteSection(QWidget* parent, QBoxLayout* buttonRow)
        : QFrame(parent)
        , row_(buttonRow) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        row_->setDirection(event->size().width() > kDeleteButtonEndWidth ? QBoxLayout::RightToLeft
                                                                         : QBoxLayout::LeftToRight);
        QFrame::resizeEvent(event);
    }

private:
    QBoxLayout* row_;
};

// A row that lays its two cards side by side when wider than kSideBySideWidth, else one under the
// other.
class CardsRow : public QWidget {
public:
    explicit CardsRow(QWidget* parent)
        : QWidget(parent)
        , layout_(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(kCardGap);
    }
    QBoxLayout* boxLayout() const { return layout_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const auto direction =
            event->size().width() > kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (layout_->direction() != direction)
            layout_->setDirection(direction);
        QWidget::resizeEvent(event);
    }

private:
    QBoxLayout* layout_;
};

QLabel* iconLabel(kit::Glyph glyph, const QColor& color, QWidget* parent, int size = 24) {
    auto* label = new QLabel(parent);
    label->setPixmap(kit::glyphPixmap(glyph, size, color));
    label->setFixedSize(size, size);
    label->setStyleSheet(QStringLiteral("border: none;"));
    return label;
}

// A switch row: icon, title (and subtitle), the check box at the end.
QCheckBox* switchRow(QVBoxLayout* column, QWidget* parent, QLabel** icon, const char* name,
                     const QString& subtitle = QString()) {
    auto* row = new QHBoxLayout;
    *icon = new QLabel(parent);
    (*icon)->setFixedSize(24, 24);
    (*icon)->setStyleSheet(QStringLiteral("border: none;"));
    row->addWidget(*icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setCursor(Qt::PointingHandCursor);
    box->setStyleSheet(QStringLiteral("QCheckBox { font-size: 15px; color: black; border: none; }"));
    texts->addWidget(box);
    if (!subtitle.isEmpty())
        texts->addWidget(cardText(subtitle, parent));
    row->addLayout(texts, 1);
    column->addLayout(row);
    return box;
}

} // namespace

QString ScreenFoodMenuForm::editPath(qint64 foodId) {
    return QStringLiteral("/food-menu/form/") + QString::number(foodId);
}

Food ScreenFoodMenuForm::emptyFood() {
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
    column->addWidget(new TitleBar(
        {.title = isEditMode() ? AppStrings::foodFormEditTitle() : AppStrings::foodFormCreateTitle(),
         .back = TitleBar::Back::whenPushed,
         .look = TitleBar::Look::page},
        this));
    auto* holder = new QWidget(this);
    body_ = new QStackedLayout(holder);
    initialView_ = new QWidget(holder);
    initialView_->setObjectName(QStringLiteral("foodFormInitial"));
    new QVBoxLayout(initialView_);
    body_->addWidget(initialView_);
    column->addWidget(holder, 1);

    buildForm();
    kit::bindBuilder(
        cubit_, this, [this](const FoodState& state) { rebuildCategory(state); },
        [](const FoodState& previous, const FoodState& next) {
            return previous.categoriesStatus != next.categoriesStatus ||
                   previous.foodCategories != next.foodCategories;
        });

    if (!isEditMode()) {
        const bool asked = cubit_.state().foodCategories.isEmpty();
        applyFood(emptyFood()); // asks for the categories when the holder has none
        if (!asked)
            kit::detach(fetchCategories());
    } else {
        waitingForDetails_ = true;
        showInitialState();
        QTimer::singleShot(0, this, [this] { kit::detach(fetchDetails()); });
    }
}

void ScreenFoodMenuForm::mousePressEvent(QMouseEvent* event) {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void ScreenFoodMenuForm::showInitialState() {
    if (detailsApplied_) {
        body_->setCurrentWidget(form_);
        return;
    }
    kit::clearChildren(initialView_);
    auto* layout = static_cast<QVBoxLayout*>(initialView_->layout());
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
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("foodFormPage"));
    page->setStyleSheet(
        QStringLiteral("QWidget#foodFormPage { background: %1; }").arg(colors::grey50.name()));
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    auto* content = new QWidget(page);
    content->setObjectName(QStringLiteral("foodFormContent"));
    content->setMaximumWidth(1100);
    centre->addStretch(0);
    centre->addWidget(content, 1);
    centre->addStretch(0);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    column->addWidget(buildIntroCard());
    auto* cards = new CardsRow(content);
    cards->setObjectName(QStringLiteral("foodFormCardsRow"));
    cardsRow_ = cards->boxLayout();
    cardsRow_->addWidget(buildGeneralCard(), 1, Qt::AlignTop);
    cardsRow_->addWidget(buildImageCard(), 1, Qt::AlignTop);
    column->addWidget(cards);
    pricing_ = new FoodPricingCard(content);
    column->addWidget(pricing_);
    column->addWidget(buildAvailabilityCard());
    submitHolder_ = new QWidget(content);
    new QVBoxLayout(submitHolder_);
    submitHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(submitHolder_);
    if (isEditMode()) {
        deleteHolder_ = new QWidget(content);
        new QVBoxLayout(deleteHolder_);
        deleteHolder_->layout()->setContentsMargins(0, 0, 0, 0);
        column->addWidget(deleteHolder_);
    }
    column->addStretch(1);
    scroll->setWidget(page);
    form_ = scroll;
    body_->addWidget(form_);
    kit::EnterSubmits::install(form_, [holder = QPointer<QWidget>(submitHolder_)]() -> QAbstractButton* {
        return SubmitSection::shownButtonIn(holder);
    });
    rebuildSubmit();
    rebuildDelete();
}

QWidget* ScreenFoodMenuForm::buildIntroCard() {
    QFrame* card = menuCard(nullptr, "foodFormIntro");
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(iconLabel(kit::Glyph::MenuBook, getLightTheme().colorScheme.primary, card, 28), 0,
                   Qt::AlignTop);
    row->addWidget(cardText(AppStrings::foodFormMainDescription(), card, 3), 1);
    return card;
}

QWidget* ScreenFoodMenuForm::buildGeneralCard() {
    QFrame* card = menuCard(nullptr, "foodFormGeneral");
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(cardTitle(AppStrings::foodFormSectionDetails(), card));
    column->addWidget(cardText(AppStrings::foodFormDetailsDescription(), card));

    AppTextField::Params name;
    name.hint = AppStrings::foodFormNameHint();
    name.validator = [](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return AppStrings::foodFormNameRequired();
        return std::nullopt;
    };
    name_ = new AppTextField(std::move(name), card);
    name_->setObjectName(QStringLiteral("foodNameField"));
    connect(name_->lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!pickedBytes_ && imageUrl_ && !imageUrl_->isEmpty())
            rebuildImagePreview(); // the fallback text follows the name
    });
    column->addWidget(name_);

    column->addWidget(cardText(AppStrings::foodFormCategoryDescription(), card));
    categoryHolder_ = new QWidget(card);
    auto* categoryColumn = new QVBoxLayout(categoryHolder_);
    categoryColumn->setContentsMargins(0, 0, 0, 0);
    categoryColumn->setSpacing(4);
    column->addWidget(categoryHolder_);

    column->addWidget(cardText(AppStrings::foodFormDescriptionDescription(), card));
    AppTextField::Params description;
    description.hint = AppStrings::foodFormDescriptionHint();
    description.prefixIcon = kit::Glyph::Description;
    description.maxLines = 3;
    description.maxLength = 500;
    description.keyboardType = KeyboardType::multiline;
    description.textInputAction = TextInputAction::newline;
    description.validator = [](const QString& text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return AppStrings::foodFormDescriptionRequired();
        return std::nullopt;
    };
    description_ = new AppTextField(std::move(description), card);
    description_->setObjectName(QStringLiteral("foodDescriptionField"));
    column->addWidget(description_);

    column->addWidget(cardText(AppStrings::foodFormIsReadyTypeDescription(), card));
    preparation_ = new QButtonGroup(card);
    auto* radios = new QHBoxLayout;
    auto* byDuration = new QRadioButton(AppStrings::foodFormIsReadyTypeDuration(), card);
    byDuration->setObjectName(QStringLiteral("preparationDuration"));
    auto* byReadyTime = new QRadioButton(AppStrings::foodFormIsReadyTypeReady(), card);
    byReadyTime->setObjectName(QStringLiteral("preparationReadyTime"));
    preparation_->addButton(byDuration, 0);
    preparation_->addButton(byReadyTime, 1);
    byDuration->setChecked(true);
    radios->addWidget(byDuration);
    radios->addWidget(byReadyTime);
    radios->addStretch(1);
    column->addLayout(radios);
    connect(preparation_, &QButtonGroup::idClicked, this, [this](int id) {
        isReadyType_ = id == 1;
        updatePreparation();
    });

    durationBox_ = new QWidget(card);
    auto* durationColumn = new QVBoxLayout(durationBox_);
    durationColumn->setContentsMargins(0, 0, 0, 0);
    durationColumn->addWidget(cardText(AppStrings::foodFormDurationDescription(), durationBox_));
    AppTextField::Params duration;
    duration.hint = AppStrings::foodFormDurationLabel();
    duration.prefixIcon = kit::Glyph::Schedule;
    duration.suffixText = AppStrings::minutes();
    duration.keyboardType = KeyboardType::number;
    duration.validator = [this](const QString& text) -> std::optional<QString> {
        if (isReadyType_)
            return std::nullopt; // the mode not shown is not checked
        if (text.isEmpty())
            return AppStrings::foodFormDurationRequired();
        bool ok = false;
        const qlonglong minutes = text.toLongLong(&ok);
        if (!ok || minutes < 1)
            return AppStrings::foodFormDurationInvalid();
        return std::nullopt;
    };
    duration_ = new AppTextField(std::move(duration), durationBox_);
    duration_->setObjectName(QStringLiteral("foodDurationField"));
    durationColumn->addWidget(duration_);
    column->addWidget(durationBox_);

    readyBox_ = new QWidget(card);
    auto* readyColumn = new QVBoxLayout(readyBox_);
    readyColumn->setContentsMargins(0, 0, 0, 0);
    readyColumn->addWidget(cardText(AppStrings::foodFormReadyTimeDescription(), readyBox_));
    auto* readyLabel = new QLabel(AppStrings::foodFormReadyTimeLabel(), readyBox_);
    readyLabel->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(colors::grey700.name()));
    readyColumn->addWidget(readyLabel);
    readyTimeButton_ = new QPushButton(readyBox_);
    readyTimeButton_->setObjectName(QStringLiteral("readyTimeField"));
    readyTimeButton_->setCursor(Qt::PointingHandCursor);
    readyTimeButton_->setIcon(kit::glyphIcon(kit::Glyph::Schedule, colors::grey700));
    readyTimeButton_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid %2;"
                       " border-radius: 12px; padding: 12px; text-align: left; min-height: 24px; }")
            .arg(getLightTheme().input.fill.name(), colors::grey300.name()));
    connect(readyTimeButton_, &QPushButton::clicked, this, [this] { kit::detach(pickReadyTime()); });
    readyColumn->addWidget(readyTimeButton_);
    column->addWidget(readyBox_);
    updatePreparation();
    return card;
}

QWidget* ScreenFoodMenuForm::buildImageCard() {
    QFrame* card = menuCard(nullptr, "foodFormImage");
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(cardTitle(AppStrings::foodFormImageTitle(), card));
    column->addWidget(cardText(AppStrings::foodFormImageDescription(), card));
    previewHolder_ = new RatioBox(card);
    previewHolder_->setObjectName(QStringLiteral("foodImagePreview"));
    column->addWidget(previewHolder_);
    QPushButton* add =
        glyphButton(kit::Glyph::PhotoLibrary, AppStrings::addImage(), QStringLiteral("outlined"), card);
    add->setObjectName(QStringLiteral("addImageButton"));
    connect(add, &QPushButton::clicked, this, [this] { kit::detach(pickImage()); });
    column->addWidget(add);
    pickedName_ = new QLabel(card);
    pickedName_->setObjectName(QStringLiteral("pickedImageName"));
    pickedName_->setTextFormat(Qt::PlainText);
    pickedName_->setStyleSheet(QStringLiteral("border: none; color: %1;").arg(colors::grey700.name()));
    pickedName_->hide();
    column->addWidget(pickedName_);
    column->addStretch(1);
    rebuildImagePreview();
    return card;
}

QWidget* ScreenFoodMenuForm::buildAvailabilityCard() {
    QFrame* card = menuCard(nullptr, "foodFormAvailability");
    QVBoxLayout* column = cardColumn(card);
    column->addWidget(cardTitle(AppStrings::foodFormAvailabilityLabel(), card));
    column->addWidget(cardText(AppStrings::foodFormAvailabilityDescription(), card));
    available_ = switchRow(column, card, &availableIcon_, "availableSwitch");
    featured_ =
        switchRow(column, card, &featuredIcon_, "featuredSwitch", AppStrings::foodFormFeaturedDescription());
    featured_->setText(AppStrings::foodFormFeaturedLabel());
    connect(available_, &QCheckBox::toggled, this, [this](bool on) {
        isAvailable_ = on;
        updateAvailability();
    });
    connect(featured_, &QCheckBox::toggled, this, [this](bool on) {
        isFeatured_ = on;
        updateAvailability();
    });
    updateAvailability();
    return card;
}

void ScreenFoodMenuForm::updatePreparation() {
    preparation_->button(isReadyType_ ? 1 : 0)->setChecked(true);
    durationBox_->setVisible(!isReadyType_);
    readyBox_->setVisible(isReadyType_);
    readyTimeButton_->setText(readyTime_ ? uiLocale().toString(*readyTime_, QLocale::ShortFormat)
                                         : AppStrings::selectTime());
}

void ScreenFoodMenuForm::updateAvailability() {
    const AppTheme& theme = getLightTheme();
    const QSignalBlocker blockAvailable(available_);
    const QSignalBlocker blockFeatured(featured_);
    available_->setChecked(isAvailable_);
    available_->setText(isAvailable_ ? AppStrings::foodFormAvailabilityOn()
                                     : AppStrings::foodFormAvailabilityOff());
    availableIcon_->setPixmap(isAvailable_
                                  ? kit::glyphPixmap(kit::Glyph::CheckCircle, 24, QColor(0x2E, 0x7D, 0x32))
                                  : kit::glyphPixmap(kit::Glyph::PauseCircle, 24, theme.colorScheme.error));
    featured_->setChecked(isFeatured_);
    featuredIcon_->setPixmap(isFeatured_ ? kit::glyphPixmap(kit::Glyph::Star, 24, theme.colorScheme.primary)
                                         : kit::glyphPixmap(kit::Glyph::StarOutline, 24, colors::grey600));
}

void ScreenFoodMenuForm::rebuildCategory(const FoodState& state) {
    kit::clearChildren(categoryHolder_);
    category_ = nullptr;
    categoryError_ = nullptr;
    auto* layout = categoryHolder_->layout();
    if (state.categoriesStatus == FoodStatus::loading) {
        auto* spinner = new kit::Spinner(categoryHolder_, 24, 3);
        spinner->setObjectName(QStringLiteral("categoryLoading"));
        layout->addWidget(spinner);
        return;
    }
    // The app's drop-down: the themed field with its chevron, not the platform's arrow box.
    category_ = new AppDropDown(categoryHolder_);
    category_->setObjectName(QStringLiteral("categoryField"));
    category_->setPlaceholderText(AppStrings::foodFormCategoryLabel());
    const QIcon icon = kit::glyphIcon(kit::Glyph::Category, colors::grey700);
    for (const FoodCategory& entry : state.foodCategories)
        category_->addItem(icon, entry.name, QVariant::fromValue(entry.id));
    category_->setCurrentIndex(categoryId_ ? category_->findData(QVariant::fromValue(*categoryId_)) : -1);
    connect(category_, &QComboBox::activated, this, [this](int index) {
        categoryId_ = category_->itemData(index).toLongLong();
        if (categoryError_)
            categoryError_->hide();
    });
    layout->addWidget(category_);
    categoryError_ = new QLabel(AppStrings::foodFormCategoryRequired(), categoryHolder_);
    categoryError_->setObjectName(QStringLiteral("categoryError"));
    categoryError_->setStyleSheet(QStringLiteral("border: none; color: %1; font-size: 12px;")
                                      .arg(getLightTheme().colorScheme.error.name()));
    categoryError_->hide();
    layout->addWidget(categoryError_);
}

void ScreenFoodMenuForm::rebuildImagePreview() {
    kit::clearChildren(previewHolder_);
    QLayout* layout = previewHolder_->layout();
    if (pickedBytes_) {
        auto* preview = new PicturePreview(previewHolder_);
        preview->setObjectName(QStringLiteral("pickedImagePreview"));
        preview->setImage(QImage::fromData(*pickedBytes_));
        layout->addWidget(preview);
    } else if (imageUrl_ && !imageUrl_->isEmpty()) {
        const QString name = name_ ? name_->text() : QString();
        AppImage::Params params;
        params.imageUrl = *imageUrl_;
        params.fallbackText = name.isEmpty() ? AppStrings::foodFormImageFallback() : name;
        auto* image = new AppImage(std::move(params), previewHolder_);
        image->setObjectName(QStringLiteral("storedImagePreview"));
        layout->addWidget(image);
    } else {
        auto* box = new QLabel(previewHolder_);
        box->setObjectName(QStringLiteral("emptyImagePreview"));
        box->setAlignment(Qt::AlignCenter);
        box->setPixmap(kit::glyphPixmap(kit::Glyph::PhotoLibrary, 48, colors::grey500));
        box->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 12px;").arg(colors::grey100.name()));
        layout->addWidget(box);
    }
    pickedName_->setVisible(pickedFile_.has_value());
    if (pickedFile_)
        pickedName_->setText(pickedName_->fontMetrics().elidedText(pickedFile_->name, Qt::ElideMiddle, 360));
}

void ScreenFoodMenuForm::rebuildSubmit() {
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
    if (!deleteHolder_)
        return;
    kit::clearChildren(deleteHolder_);
    const AppTheme& theme = getLightTheme();
    const QColor error = theme.colorScheme.error;
    auto* row = new QHBoxLayout;
    auto* box = new DeleteSection(deleteHolder_, row);
    box->setObjectName(QStringLiteral("foodDeleteSection"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QFrame#foodDeleteSection { background: %1; border: 1px solid %2;"
                                      " border-radius: 16px; }")
                           .arg(cssColor(error, 0.06), cssColor(error, 0.3)));
    QVBoxLayout* column = cardColumn(box);
    auto* header = new QHBoxLayout;
    header->addWidget(iconLabel(kit::Glyph::Delete, error, box));
    QLabel* title = cardTitle(AppStrings::foodFormDeleteTitle(), box, 16);
    title->setStyleSheet(title->styleSheet() + QStringLiteral("color: %1;").arg(error.name()));
    header->addWidget(title, 1);
    column->addLayout(header);
    column->addWidget(cardText(AppStrings::foodFormDeleteMessage(), box, 3));
    auto* button = new QPushButton(box);
    button->setObjectName(QStringLiteral("deleteFoodButton"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                       " border-radius: 18px; padding: 8px 16px; font-weight: 600; text-align: center;"
                       " min-height: 24px; }"
                       "QPushButton:disabled { color: %2; border-color: %2; }")
            .arg(error.name(), colors::grey400.name()));
    if (deleting_) {
        button->setText(AppStrings::foodFormDeleting());
        auto* spinner = new kit::Spinner(button, 16, 2);
        spinner->setColor(error);
        spinner->move(8, 10);
        button->setStyleSheet(button->styleSheet() + QStringLiteral("QPushButton { padding-left: 32px; }"));
        button->setEnabled(false);
    } else {
        button->setText(AppStrings::foodFormDeleteButton());
        button->setIcon(kit::glyphIcon(kit::Glyph::Delete, error));
        // A delete waits while a save runs.
        button->setEnabled(!submitting_);
        connect(button, &QPushButton::clicked, this, [this] { kit::detach(handleDelete()); });
    }
    row->addWidget(button);
    row->addStretch(1);
    column->addLayout(row);
    deleteHolder_->layout()->addWidget(box);
}

void ScreenFoodMenuForm::applyFood(const Food& food) {
    selectedFood_ = food;
    name_->setText(food.name);
    description_->setText(food.description.value_or(QString()));
    duration_->setText(food.duration ? QString::number(*food.duration) : QString());
    QList<double> prices = food.prices;
    std::sort(prices.begin(), prices.end());
    pricing_->setPrices(std::move(prices));
    isAvailable_ = food.isAvailable;
    isFeatured_ = food.isFeatured;
    isReadyType_ = food.isReadyType;
    categoryId_ = food.category;
    readyTime_ =
        food.readyTime
            ? std::optional<QTime>(QTime(food.readyTime->time().hour(), food.readyTime->time().minute()))
            : std::nullopt;
    imageUrl_ = food.image;
    pickedFile_.reset();
    pickedBytes_.reset();
    detailsApplied_ = true;
    updatePreparation();
    updateAvailability();
    rebuildImagePreview();
    rebuildCategory(cubit_.state());
    body_->setCurrentWidget(form_);
    if (cubit_.state().foodCategories.isEmpty())
        kit::detach(fetchCategories());
}

QCoro::Task<> ScreenFoodMenuForm::fetchDetails() {
    if (!foodId_)
        co_return;
    QPointer<ScreenFoodMenuForm> self(this);
    const qint64 id = *foodId_;
    waitingForDetails_ = true;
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
        loadError_ = state.errorMessage && !state.errorMessage->isEmpty()
                         ? *state.errorMessage
                         : AppStrings::foodFormErrorLoadFailed();
        if (state.errorMessage && !state.errorMessage->isEmpty())
            AlertHelper::show(this, *state.errorMessage, AlertType::error);
    }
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
    if (!self || !files || files->isEmpty())
        co_return;
    self->pickedFile_ = files->first();
    self->pickedBytes_ = files->first().bytes;
    self->imageUrl_.reset();
    self->rebuildImagePreview();
}

QCoro::Task<> ScreenFoodMenuForm::pickReadyTime() {
    QPointer<ScreenFoodMenuForm> self(this);
    const QTime start = readyTime_.value_or(QTime::currentTime());
    const std::optional<QTime> picked = co_await showTimePicker(this, AppStrings::selectTime(), start);
    if (!self || !picked)
        co_return;
    self->readyTime_ = *picked;
    self->updatePreparation();
}

bool ScreenFoodMenuForm::validate() {
    bool valid = name_->validate();
    // The drop-down is checked while it shows; during a categories load the food keeps its own.
    const bool hasCategory = !category_ || (category_->currentIndex() >= 0 && categoryId_);
    if (categoryError_)
        categoryError_->setVisible(!hasCategory);
    valid = hasCategory && valid;
    valid = description_->validate() && valid;
    valid = duration_->validate() && valid;
    return valid;
}

QCoro::Task<> ScreenFoodMenuForm::handleSubmit() {
    if (submitting_ || deleting_)
        co_return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    submitError_.clear();
    rebuildSubmit();
    if (!validate())
        co_return;
    if (!isEditMode() && !pickedFile_ && !(imageUrl_ && !imageUrl_->isEmpty())) {
        submitError_ = AppStrings::foodFormImageRequired();
        rebuildSubmit();
        co_return;
    }
    Food::Changes changes;
    changes.name = name_->text().trimmed();
    const QString description = description_->text().trimmed();
    if (!description.isEmpty())
        changes.description = description;
    changes.category = categoryId_;
    changes.isAvailable = isAvailable_;
    changes.isFeatured = isFeatured_;
    changes.isReadyType = isReadyType_;
    QList<double> prices = pricing_->prices();
    std::sort(prices.begin(), prices.end());
    changes.prices = prices;
    if (!isReadyType_ && !duration_->text().isEmpty())
        changes.duration = duration_->text().toLongLong();
    if (isReadyType_ && readyTime_)
        changes.readyTime = QDateTime(QDate::currentDate(), *readyTime_);
    if (imageUrl_)
        changes.image = imageUrl_;
    RequestFood request{selectedFood_.value_or(emptyFood()).copyWith(changes), pickedFile_};
    submitting_ = true;
    rebuildSubmit();
    rebuildDelete();

    QPointer<ScreenFoodMenuForm> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // after the next frame
    if (!self)
        co_return;
    FoodCubit* cubit = &cubit_;
    if (isEditMode())
        co_await cubit->updateFood(std::move(request));
    else
        co_await cubit->addFood(std::move(request));
    if (!self)
        co_return;
    self->finishChange(cubit->state());
}

QCoro::Task<> ScreenFoodMenuForm::handleDelete() {
    if (deleting_ || submitting_ || !foodId_)
        co_return;
    QPointer<ScreenFoodMenuForm> self(this);
    ConfirmationOptions options;
    options.confirmLabel = AppStrings::foodFormDeleteButton();
    options.cancelLabel = AppStrings::cancel();
    options.isDestructive = true;
    const std::optional<bool> confirmed = co_await showConfirmationDialog(
        this, AppStrings::foodFormDeleteTitle(), AppStrings::foodFormDeleteMessage(), options);
    if (!self || confirmed != true || self->deleting_ || self->submitting_)
        co_return;
    self->deleting_ = true;
    self->submitError_.clear();
    self->rebuildSubmit();
    self->rebuildDelete();
    FoodCubit* cubit = &self->cubit_;
    co_await cubit->deleteFood(*self->foodId_);
    if (!self)
        co_return;
    self->finishChange(cubit->state());
}

void ScreenFoodMenuForm::finishChange(const FoodState& state) {
    submitting_ = false;
    deleting_ = false;
    if (state.status == FoodStatus::loaded) {
        closeWithTrue();
        return;
    }
    submitError_ = state.errorMessage.value_or(QString());
    if (!submitError_.isEmpty())
        AlertHelper::show(this, submitError_, AlertType::error);
    rebuildSubmit();
    rebuildDelete();
}

void ScreenFoodMenuForm::closeWithTrue() {
    kit::Navigator& navigator = kit::Navigator::of(this);
    if (navigator.canPop())
        navigator.popWith(true);
}

} // namespace orvane
