/*
 * Builds the modal dialogs for creating a discount and for choosing a food, along with helpers
 * that validate an amount and format a deadline. showDiscountFormDialog wraps a DiscountForm in a
 * dialog card, validates on Save and copies the values out before the modal layer deletes the
 * card. The form opens the date and time pickers from its read-only deadline field and checks
 * amounts against the FoodCubit's discounts. showFoodSelectorBottomSheet shows a FoodSelector as a
 * bottom sheet on mobile and as a dialog elsewhere. The selector closes with the checked row's
 * index, which is then mapped back to its food.
 */
#include "presentation/components/discount/discount_dialogs.h"

#include "presentation/components/app_switch.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/text_alignment.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/responsive.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace orvane {

std::optional<QString> discountAmountError(const QString& text, const QList<Discount>& discounts,
                                           const QString& amountHint) {
    // Duplicates are checked first on the trimmed text. If a discount of 15 already exists, " 15 "
    // reports the already-exists error even though 15 is in range.
    const QString trimmed = text.trimmed();
    for (const Discount& discount : discounts)
        if (QString::number(discount.amount) == trimmed)
            return AppStrings::errorDiscountAlreadyExists();
    bool ok = false;
    const int amount = trimmed.toInt(&ok);
    // Any other text must parse as an integer from 1 to 100. For example, 0, 101, 12.5 and empty
    // text all return amountHint as the error, and nullopt means the text is valid.
    if (!trimmed.isEmpty() && ok && amount >= 1 && amount <= 100)
        return std::nullopt;
    return amountHint;
}

QDate lastDeadlineDay(QDate today) {
    // Deadlines may run up to the first day of the fifth year ahead: a today in year Y gives 1
    // January of year Y + 5.
    return QDate(today.year() + 5, 1, 1);
}

QString deadlineText(const QDateTime& deadline) {
    const QLocale locale = uiLocale();
    // Shows the weekday abbreviation, day number and month abbreviation in the UI locale, then a
    // space and the locale's short time. The year is not shown.
    return locale.toString(deadline.date(), QStringLiteral("ddd d MMM")) + u' ' +
           locale.toString(deadline.time(), QLocale::ShortFormat);
}

namespace {

// The discount form's own state, living with its card.
class DiscountForm : public QWidget {
public:
    DiscountForm(QWidget* context, const QString& amountLabel, const QString& amountHint,
                 const QString& deadlineLabel, const QString& switchLabel)
        : cubit_(&kit::lookup<FoodCubit>(context)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        AppTextField::Params amount;
        amount.hint = amountHint;
        amount.label = amountLabel;
        amount.keyboardType = KeyboardType::number;
        amount.textInputAction = TextInputAction::next;
        QPointer<FoodCubit> cubit(cubit_);
        amount.validator = [cubit, amountHint](const QString& text) {
            return discountAmountError(text, cubit ? cubit->state().discounts : QList<Discount>(),
                                       amountHint);
        };
        amount_ = new AppTextField(std::move(amount), this);
        amount_->setObjectName(QStringLiteral("discountAmountField"));
        column->addWidget(amount_);

        AppTextField::Params deadline;
        deadline.hint = deadlineLabel;
        deadline.label = deadlineLabel;
        // The deadline is read-only text that only the pickers fill. Its validator only requires
        // the text to be non-empty, and the label itself serves as the error message.
        deadline.readOnly = true;
        deadline.suffixIcon = kit::Glyph::DateRange;
        deadline.validator = [deadlineLabel](const QString& text) -> std::optional<QString> {
            if (text.isEmpty())
                return deadlineLabel;
            return std::nullopt;
        };
        deadline_ = new AppTextField(std::move(deadline), this);
        deadline_->setObjectName(QStringLiteral("discountDeadlineField"));
        deadline_->lineEdit()->setCursor(Qt::PointingHandCursor);
        // This event filter turns taps and Space on the field into the pickers.
        deadline_->lineEdit()->installEventFilter(this);
        column->addWidget(deadline_);
        deadlineLabel_ = deadlineLabel;

        auto* activeRow = new QHBoxLayout;
        QLabel* activeLabel = new QLabel(switchLabel, this);
        activeLabel->setObjectName(QStringLiteral("discountActiveLabel"));
        activeLabel->setWordWrap(true);
        activeLabel->setStyleSheet(QStringLiteral("font-size: 15px; color: black;"));
        activeRow->addWidget(activeLabel, 1);
        active_ = new AppSwitch(this);
        active_->setObjectName(QStringLiteral("discountActiveSwitch"));
        active_->setAccessibleName(switchLabel);
        // A new discount starts active.
        active_->setChecked(true);
        activeRow->addWidget(active_, 0, Qt::AlignVCenter);
        column->addLayout(activeRow);
    }

    bool validate() {
        // Both fields are validated even when the first one fails, so each shows its own error.
        // Writing the two calls joined by && would skip the second call.
        const bool amountValid = amount_->validate();
        const bool deadlineValid = deadline_->validate();
        return amountValid && deadlineValid;
    }
    DiscountFormResult result() const {
        // The amount is the trimmed text read as a number, and it has already passed validation
        // when Save calls this. With no chosen deadline, the result holds a null QDateTime.
        return {amount_->text().trimmed().toLongLong(), chosen_.value_or(QDateTime()), active_->isChecked()};
    }
    void setDeadline(std::optional<QDateTime> deadline) {
        chosen_ = std::move(deadline);
        syncDeadlineText();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A mouse release opens the pickers but is not consumed, so the line edit still gets it.
        if (watched == deadline_->lineEdit() && event->type() == QEvent::MouseButtonRelease)
            kit::detach(handlePickDeadline());
        // From the keyboard, Space opens the pickers (Enter saves the form).
        if (watched == deadline_->lineEdit() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            kit::detach(handlePickDeadline());
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The field's text mirrors chosen_ and is empty when nothing is chosen, which is what makes
    // the deadline validator fail.
    void syncDeadlineText() { deadline_->setText(chosen_ ? deadlineText(*chosen_) : QString()); }

    QCoro::Task<> handlePickDeadline() {
        // picking_ keeps a second tap or Space from opening another pair of pickers while one pair
        // is open.
        if (picking_)
            co_return;
        picking_ = true;
        QPointer<DiscountForm> self(this);
        const QDate today = QDate::currentDate();
        const DateTimePick pick{deadlineLabel_, AppStrings::selectTime(), today, lastDeadlineDay(today)};
        // The pickers start at the current choice, or at now when there is none, and allow days
        // from today to lastDeadlineDay.
        const std::optional<QDateTime> picked = co_await pickDateTime(this, chosen_, pick);
        // The form may be deleted while the pickers are awaited, for example when the dialog
        // closes. self is checked before any member is touched.
        if (!self)
            co_return;
        picking_ = false;
        // A cancelled pick keeps the earlier deadline.
        if (picked)
            setDeadline(*picked);
    }

    FoodCubit* cubit_;
    AppTextField* amount_ = nullptr;
    AppTextField* deadline_ = nullptr;
    QCheckBox* active_ = nullptr;
    QString deadlineLabel_;
    std::optional<QDateTime> chosen_;
    bool picking_ = false;
};

// A list as tall as its rows at the width it gets, up to a limit; past it, it scrolls.
class FittedList : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void setMaxHeight(int height) {
        maxHeight_ = height;
        // Changing the limit makes the layout ask for the height again.
        updateGeometry();
    }
    // Height follows width only while a limit is set. With no limit, the area acts as a plain
    // scroll area.
    bool hasHeightForWidth() const override { return maxHeight_ > 0; }
    int heightForWidth(int width) const override {
        const QWidget* rows = widget();
        if (!rows)
            return 0;
        // Takes the rows' height at the inner width (the width less both frame edges), adds the
        // frames back and caps the sum at maxHeight_. With a limit of 200, rows needing 300 give
        // 200 and scroll, while rows needing 120 give 120.
        const int inner = width - 2 * frameWidth();
        const int needed =
            rows->hasHeightForWidth() ? rows->heightForWidth(inner) : rows->sizeHint().height();
        return std::min(needed + 2 * frameWidth(), maxHeight_);
    }
    QSize sizeHint() const override {
        const QSize hint = QScrollArea::sizeHint();
        // With a limit, the preferred height is the fitted one at the preferred width.
        return maxHeight_ > 0 ? QSize(hint.width(), heightForWidth(hint.width())) : hint;
    }

private:
    int maxHeight_ = 0; // 0: no fitting, the list takes the room it is given
};

// A picked food travels through the modal layer as its position in the list.
class FoodSelector : public QWidget {
public:
    FoodSelector(const QList<Food>& foods, const QString& title, const QString& description,
                 const QString& confirmLabel, bool sheet) {
        const AppTheme& theme = getLightTheme();
        setObjectName(sheet ? QStringLiteral("foodSelectorSheet") : QStringLiteral("foodSelectorDialog"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(
            QStringLiteral("QWidget#%1 { background: white; border-radius: %2; }")
                .arg(objectName(), sheet ? QStringLiteral("20px 20px 0px 0px") : QStringLiteral("20px")));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, sheet ? 8 : 20, 20, 16);
        column->setSpacing(10);
        if (sheet) {
            handle_ = new QLabel(this);
            handle_->setObjectName(QStringLiteral("sheetHandle"));
            handle_->setFixedSize(40, 5);
            handle_->setCursor(Qt::SizeVerCursor);
            handle_->setStyleSheet(
                QStringLiteral("background: %1; border-radius: 2px;").arg(colors::grey400.name()));
            // The filter turns drags on the handle into changes of the sheet's height.
            handle_->installEventFilter(this);
            column->addWidget(handle_, 0, Qt::AlignHCenter);
        }
        auto* header = new QHBoxLayout;
        QLabel* heading = cardTitle(title, this, sheet ? 22 : 20);
        heading->setObjectName(QStringLiteral("selectorTitle"));
        header->addWidget(heading, 1);
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("selectorClose"));
        close->setCursor(Qt::PointingHandCursor);
        close->setIcon(kit::glyphIcon(kit::Glyph::Close, colors::grey700));
        close->setAutoRaise(true);
        // Closing gives an invalid QVariant, which the caller reads as no choice.
        connect(close, &QToolButton::clicked, this, [this] { closeModalOf(this, QVariant()); });
        header->addWidget(close);
        column->addLayout(header);
        column->addWidget(cardText(description, this));

        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(sheet ? 8 : 4);
        group_ = new QButtonGroup(this);
        for (qsizetype i = 0; i < foods.size(); ++i) {
            const Food& food = foods.at(i);
            auto* row = new QFrame(list);
            row->setObjectName(QStringLiteral("selectorRow"));
            row->setAttribute(Qt::WA_StyledBackground);
            auto* texts = new QVBoxLayout(row);
            texts->setContentsMargins(10, sheet ? 10 : 6, 10, sheet ? 10 : 6);
            texts->setSpacing(2);
            auto* radio = new QRadioButton(food.name, row);
            radio->setObjectName(QStringLiteral("selectorRadio"));
            // A 20 px mark, easy to hit; the name beside it is part of the button.
            radio->setStyleSheet(
                QStringLiteral("QRadioButton { font-size: 15px; color: black; spacing: 10px; }"
                               " QRadioButton::indicator { width: 20px; height: 20px; }"));
            texts->addWidget(radio);
            const QString about = food.description.value_or(QString());
            if (!about.isEmpty()) {
                // The description starts under the name, past the mark; a food without one takes no line.
                radio->ensurePolished();
                QStyleOptionButton option;
                option.initFrom(radio);
                option.text = radio->text();
                option.direction = Qt::LeftToRight; // the offset from the reading start
                const QRect name =
                    radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
                auto* under = new QHBoxLayout;
                under->setSpacing(0);
                under->addSpacing(name.left());
                QLabel* subtitle = cardText(about, row);
                subtitle->setObjectName(QStringLiteral("selectorDescription"));
                subtitle->setAlignment(leadingAlignment(row));
                under->addWidget(subtitle, 1);
                texts->addLayout(under);
            }
            // A tap anywhere on the row chooses it.
            row->installEventFilter(this);
            // rowRadios_ maps each row to its radio for the event filter. The group id is the
            // food's index, which is later returned as the modal result.
            rowRadios_.insert(row, radio);
            group_->addButton(radio, int(i));
            rows_ << row;
            rows->addWidget(row);
        }
        // In the sheet, a stretch keeps the rows at the top of a list taller than they need. The
        // dialog's list is instead fitted to its rows.
        rows->addStretch(sheet ? 1 : 0);
        auto* scroll = new FittedList(this);
        scroll->setObjectName(QStringLiteral("selectorList"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        list_ = scroll;
        column->addWidget(scroll, 1);

        confirm_ = new QPushButton(confirmLabel, this);
        confirm_->setObjectName(QStringLiteral("selectorConfirm"));
        confirm_->setEnabled(false);
        connect(confirm_, &QPushButton::clicked, this, [this] {
            // Closes only when a row is checked, and passes that row's id as the result.
            if (group_->checkedId() >= 0)
                closeModalOf(this, group_->checkedId());
        });
        if (sheet) {
            column->addWidget(confirm_);
        } else {
            auto* actions = new QHBoxLayout;
            actions->addStretch(1);
            QPushButton* cancel = dialogTextButton(AppStrings::cancel(), theme.colorScheme.primary, this);
            cancel->setObjectName(QStringLiteral("selectorCancel"));
            connect(cancel, &QPushButton::clicked, this, [this] { closeModalOf(this, QVariant()); });
            actions->addWidget(cancel);
            actions->addWidget(confirm_);
            column->addLayout(actions);
        }
        // Clicks from the row filter's click() also reach the group, so tapping anywhere on a row
        // repaints the highlight.
        connect(group_, &QButtonGroup::idClicked, this, [this] { highlight(); });
        kit::EnterSubmits::install(this, confirm_);
        // Runs once at build time, so the rows start unhighlighted and confirm starts disabled.
        highlight();
    }

    // The sheet's own height; the layer asks for it by width.
    void setSheetHeight(int height) {
        sheetHeight_ = height;
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return sheetHeight_ > 0 || QWidget::hasHeightForWidth(); }
    // With a sheet height set, the widget reports that fixed height for any width. A dialog falls
    // back to its layout's answer.
    int heightForWidth(int width) const override {
        return sheetHeight_ > 0 ? sheetHeight_ : QWidget::heightForWidth(width);
    }

    // The list takes only the height its rows need in the dialog, up to what leaves the dialog
    // within maxHeight.
    void fitList(int maxHeight) {
        // The selector is polished before measuring, so the style sheet's sizes count. other is
        // everything except the list: with maxHeight 640 and 200 px for the title, description and
        // buttons, the list may grow to 440. It is never given less than 48.
        ensurePolished();
        const int other = sizeHint().height() - list_->sizeHint().height();
        list_->setMaxHeight(std::max(48, maxHeight - other));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (QRadioButton* radio = rowRadios_.value(watched)) {
            // A press on a row is swallowed, and the release checks the radio only if it lands
            // inside the row. A press dragged off the row therefore chooses nothing.
            if (event->type() == QEvent::MouseButtonPress)
                return true;
            if (event->type() == QEvent::MouseButtonRelease) {
                auto* row = static_cast<QWidget*>(watched);
                if (row->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                    radio->click();
                return true;
            }
        }
        // Dragging the handle sets the sheet's height, from half the window up to 90% of it.
        if (watched == handle_ && window()) {
            if (event->type() == QEvent::MouseButtonPress) {
                dragStart_ = static_cast<QMouseEvent*>(event)->globalPosition().y();
                startHeight_ = sheetHeight_;
            } else if (event->type() == QEvent::MouseMove && dragStart_ >= 0) {
                // Moving up gives a positive delta and a taller sheet. Starting at 400 in an 800
                // px window, a drag up of 100 gives 500, always bounded to 400 through 720.
                const int delta = int(dragStart_ - static_cast<QMouseEvent*>(event)->globalPosition().y());
                const int windowHeight = window()->height();
                setSheetHeight(qBound(windowHeight / 2, startHeight_ + delta, windowHeight * 9 / 10));
            } else if (event->type() == QEvent::MouseButtonRelease) {
                // -1 marks that no drag is in progress, so moves without a press on the handle
                // change nothing.
                dragStart_ = -1;
            }
        }
        // Handle and row events that were not consumed above still go on to the default filter.
        return QWidget::eventFilter(watched, event);
    }

private:
    void highlight() {
        const int chosen = group_->checkedId();
        // Only the checked row gets the grey background, and every other row is made transparent.
        // checkedId is -1 when no row is checked, which also keeps confirm disabled.
        for (int i = 0; i < rows_.size(); ++i)
            rows_[i]->setStyleSheet(
                QStringLiteral("QFrame#selectorRow { background: %1; border-radius: 12px; }")
                    .arg(i == chosen ? colors::grey200.name() : QStringLiteral("transparent")));
        confirm_->setEnabled(chosen >= 0);
    }

    QLabel* handle_ = nullptr;
    QButtonGroup* group_ = nullptr;
    QList<QFrame*> rows_;
    QHash<QObject*, QRadioButton*> rowRadios_;
    FittedList* list_ = nullptr;
    QPushButton* confirm_ = nullptr;
    int sheetHeight_ = 0; // 0: a dialog, as tall as its content
    qreal dragStart_ = -1;
    int startHeight_ = 0;
};

} // namespace

QCoro::Task<std::optional<DiscountFormResult>>
showDiscountFormDialog(QWidget* context, QString title, QString amountLabel, QString amountHint,
                       QString deadlineLabel, QString switchLabel, QString saveLabel, QString cancelLabel) {
    const AppTheme& theme = getLightTheme();
    auto* card = new QWidget;
    // The form is built before the card so that buildDialogCard can place it as the card's body.
    auto* form = new DiscountForm(context, amountLabel, amountHint, deadlineLabel, switchLabel);
    QHBoxLayout* actions = buildDialogCard(card, title, form);
    card->setObjectName(QStringLiteral("discountFormDialog"));
    card->setStyleSheet(QStringLiteral("#discountFormDialog { background: white; border-radius: 16px; }"));
    auto* cancel = dialogTextButton(cancelLabel, theme.colorScheme.primary, card);
    cancel->setObjectName(QStringLiteral("discountFormCancel"));
    auto* save = new QPushButton(saveLabel, card);
    save->setObjectName(QStringLiteral("discountFormSave"));
    actions->addWidget(cancel);
    actions->addWidget(save);
    kit::EnterSubmits::install(card, save);
    QObject::connect(cancel, &QPushButton::clicked, card, [card] { closeModalOf(card, QVariant()); });
    // The form's values are taken when it validates, before the layer deletes it.
    auto result = std::make_shared<std::optional<DiscountFormResult>>();
    QObject::connect(save, &QPushButton::clicked, card, [card, form, result] {
        // An invalid form keeps the dialog open with its field errors showing.
        if (!form->validate())
            return;
        *result = form->result();
        // The modal result only needs to be valid. The values travel in result, which the awaiting
        // coroutine shares with this lambda.
        closeModalOf(card, true);
    });
    kit::ModalOptions options;
    // For example, a 360 px window gives 328 and a 1000 px window gives 440.
    options.contentWidth = [](int width) { return qBound(0, width - 32, 440); };
    const QVariant closed = co_await kit::showModal(context, card, options);
    // An invalid result means Cancel, or any other close that did not go through Save.
    if (!closed.isValid())
        co_return std::nullopt;
    co_return *result;
}

QCoro::Task<std::optional<Food>> showFoodSelectorBottomSheet(QWidget* context, QList<Food> foods,
                                                             QString title, QString description,
                                                             QString confirmLabel, QString emptyMessage) {
    // With no foods to offer, a snack bar shows emptyMessage and no modal opens.
    if (foods.isEmpty()) {
        SnackBarHelper::showInfo(context, emptyMessage);
        co_return std::nullopt;
    }
    const bool sheet = Responsive::isMobile(context);
    auto* selector = new FoodSelector(foods, title, description, confirmLabel, sheet);
    kit::ModalOptions options;
    // Heights come from the window's height. The sheet opens at half of it, and the dialog's list
    // is fitted so the dialog stays within 80%, for example 640 of an 800 px window.
    const int windowHeight = context->window()->height();
    if (sheet) {
        options.placement = kit::ModalOptions::Placement::Bottom;
        options.contentWidth = [](int width) { return width; };
        selector->setSheetHeight(windowHeight / 2);
    } else {
        // For example, a 1000 px window gives 500 and a 400 px window gives 352.
        options.contentWidth = [](int width) { return qBound(0, width - 48, 500); };
        selector->fitList(windowHeight * 8 / 10);
    }
    const QVariant chosen = co_await kit::showModal(context, selector, options);
    if (!chosen.isValid())
        co_return std::nullopt;
    const int index = chosen.toInt();
    // The index is checked against foods before use. foods is the list the selector's rows were
    // built from, so an index in range names the food the user checked.
    if (index < 0 || index >= foods.size())
        co_return std::nullopt;
    co_return foods.at(index);
}

} // namespace orvane
