/*
 * Builds a modal food picker with one radio row per food inside a FittedList, whose buttons carry
 * each food's index. Confirm stays disabled until a row is checked, then closes the modal with
 * that index; close and cancel close with an invalid value. In sheet mode a draggable handle sets
 * a fixed height. In dialog mode fitList caps the list so the whole card fits the window.
 * showFoodSelectorBottomSheet picks the mode, shows the modal and maps the index back to a Food.
 */
#include "presentation/components/discount/food_selector.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/components/discount/fitted_list.h"
#include "presentation/components/menu_card.h"
#include "presentation/components/pill_button.h"
#include "presentation/components/surface_backdrop.h"
#include "presentation/components/surface_box.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"
#include "presentation/utils/responsive.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/gui/widgets/enter_submits.h>
#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// A food's name beside its mark, ended in "…" where the row is narrower than the name: a long
// name neither widens the list nor pushes its mark out of view. The name shows "&" as typed.
class NameRadio : public QRadioButton {
public:
    // "&" is doubled so the button does not read it as a shortcut marker.
    NameRadio(const QString& name, QWidget* parent)
        : QRadioButton(QString(name).replace(QLatin1Char('&'), QLatin1String("&&")), parent)
        , name_(name) {
        // The accessible name keeps the text as typed, without the doubling.
        setAccessibleName(name);
        // A radio's width policy makes its whole name its least width; this one may shrink.
        QSizePolicy policy = sizePolicy();
        // Preferred lets the layout shrink the row below the full name, down to minimumSizeHint.
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
        setSizePolicy(policy);
    }

    // The least width is the mark plus about six average characters. Example: a 20 px mark and a 7
    // px average character give 62.
    QSize minimumSizeHint() const override {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        // With the text cleared, the style sizes only the mark.
        const int mark = style()->sizeFromContents(QStyle::CT_RadioButton, &option, QSize(), this).width();
        return {mark + fontMetrics().averageCharWidth() * kShortestChars,
                QRadioButton::minimumSizeHint().height()};
    }

protected:
    // Elision uses the undoubled name, so it measures the visible text; "&" is doubled again
    // afterwards for drawing.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const int room = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this).width();
        option.text = fontMetrics()
                          .elidedText(name_, Qt::ElideRight, std::max(room, 0))
                          .replace(QLatin1Char('&'), QLatin1String("&&"));
        painter.drawControl(QStyle::CE_RadioButton, option);
    }

private:
    static constexpr int kShortestChars = 6;
    QString name_;
};

} // namespace

// group_ and the rows come from buildList and confirm_ from buildActions, both before the connect
// and highlight() below use them; the first highlight() disables confirm, since nothing is checked
// yet.
FoodSelector::FoodSelector(const QList<Food>& foods, const QString& title, const QString& description,
                           const QString& confirmLabel, bool sheet)
    : sheet_(sheet) {
    setObjectName(sheet ? QStringLiteral("foodSelectorSheet") : QStringLiteral("foodSelectorDialog"));
    auto* column = new QVBoxLayout(this);
    // The sheet's smaller top margin leaves room for the handle above the title.
    column->setContentsMargins(20, sheet ? 8 : 20, 20, 16);
    column->setSpacing(10);
    buildHeader(column, title, description);
    buildList(column, foods);
    buildActions(column, confirmLabel);
    connect(group_, &QButtonGroup::idClicked, this, [this] { highlight(); });
    kit::EnterSubmits::install(this, confirm_);
    highlight();
}

// The sheet's handle, the title with the close mark, and the description.
void FoodSelector::buildHeader(QVBoxLayout* column, const QString& title, const QString& description) {
    const AppTheme& theme = getLightTheme();
    // Only the sheet has a handle; its events reach dragHandle through eventFilter.
    if (sheet_) {
        handle_ = new SurfaceBox(theme.styles.sheetHandle, this);
        handle_->setObjectName(QStringLiteral("sheetHandle"));
        handle_->setFixedSize(40, 5);
        handle_->setCursor(Qt::SizeVerCursor);
        handle_->installEventFilter(this);
        column->addWidget(handle_, 0, Qt::AlignHCenter);
    }
    auto* header = new QHBoxLayout;
    QLabel* heading = cardTitle(title, this, sheet_ ? 22 : 20);
    heading->setObjectName(QStringLiteral("selectorTitle"));
    header->addWidget(heading, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("selectorClose"));
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(kit::glyphIcon(kit::Glyph::Close, theme.styles.secondaryIcon));
    close->setAutoRaise(true);
    // Closing with an invalid QVariant makes the caller return nullopt.
    connect(close, &QToolButton::clicked, this, [this] { closeModalOf(this, QVariant()); });
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(cardText(description, this));
}

// One radio row per food, in a list that scrolls past its limit.
void FoodSelector::buildList(QVBoxLayout* column, const QList<Food>& foods) {
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(sheet_ ? 8 : 4);
    group_ = new QButtonGroup(this);
    for (qsizetype i = 0; i < foods.size(); ++i) {
        QFrame* row = buildRow(foods.at(i), list);
        // The button id is the food's index in foods; confirm closes with it and the caller
        // indexes foods with it.
        group_->addButton(rowRadios_.value(row), int(i));
        rows_ << row;
        rows->addWidget(row);
    }
    // In the sheet, the stretch keeps the rows at the top when the sheet is taller than they are.
    rows->addStretch(sheet_ ? 1 : 0);
    auto* scroll = new FittedList(this);
    scroll->setObjectName(QStringLiteral("selectorList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    list_ = scroll;
    column->addWidget(scroll, 1);
}

QFrame* FoodSelector::buildRow(const Food& food, QWidget* list) {
    auto* row = new QFrame(list);
    row->setObjectName(QStringLiteral("selectorRow"));
    auto* texts = new QVBoxLayout(row);
    texts->setContentsMargins(10, sheet_ ? 10 : 6, 10, sheet_ ? 10 : 6);
    texts->setSpacing(2);
    QRadioButton* radio = new NameRadio(onOneLine(outsideText(food.name)), row);
    radio->setObjectName(QStringLiteral("selectorRadio"));
    // A 20 px mark, easy to hit; the name beside it is part of the button. The mark's size has no
    // other setting than the theme's scoped sheet.
    radio->setStyleSheet(choiceSheet(getLightTheme()));
    texts->addWidget(radio);
    const QString about = food.description.value_or(QString());
    if (!about.isEmpty()) {
        // The description starts under the name, past the mark; a food without one takes no line.
        radio->ensurePolished();
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        // Measured left to right, name.left() is the offset from the reading start, and the layout
        // mirrors the spacing in right-to-left locales.
        option.direction = Qt::LeftToRight; // the offset from the reading start
        const QRect name = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        auto* under = new QHBoxLayout;
        under->setSpacing(0);
        under->addSpacing(name.left());
        QLabel* subtitle = cardText(outsideText(about), row);
        subtitle->setObjectName(QStringLiteral("selectorDescription"));
        subtitle->setAlignment(leadingAlignment(row));
        under->addWidget(subtitle, 1);
        texts->addLayout(under);
    }
    // A tap anywhere on the row chooses it.
    row->installEventFilter(this);
    rowRadios_.insert(row, radio);
    return row;
}

// The confirm action under the sheet's list; beside a cancel action in the dialog.
void FoodSelector::buildActions(QVBoxLayout* column, const QString& confirmLabel) {
    confirm_ = new QPushButton(confirmLabel, this);
    confirm_->setObjectName(QStringLiteral("selectorConfirm"));
    // Stays disabled until highlight() sees a checked row.
    confirm_->setEnabled(false);
    connect(confirm_, &QPushButton::clicked, this, [this] {
        // Guards the case where nothing is checked, when checkedId is -1.
        if (group_->checkedId() >= 0)
            closeModalOf(this, group_->checkedId());
    });
    if (sheet_) {
        column->addWidget(confirm_);
        return;
    }
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    PillButton* cancel = dialogTextButton(AppStrings::cancel(), getLightTheme().colorScheme.primary, this);
    cancel->setObjectName(QStringLiteral("selectorCancel"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { closeModalOf(this, QVariant()); });
    actions->addWidget(cancel);
    actions->addWidget(confirm_);
    column->addLayout(actions);
}

void FoodSelector::setSheetHeight(int height) {
    sheetHeight_ = height;
    updateGeometry();
}

bool FoodSelector::hasHeightForWidth() const {
    return sheetHeight_ > 0 || QWidget::hasHeightForWidth();
}

// In sheet mode the height is fixed, whatever the width.
int FoodSelector::heightForWidth(int width) const {
    return sheetHeight_ > 0 ? sheetHeight_ : QWidget::heightForWidth(width);
}

// other is the card's height without the list, and the list gets what remains of maxHeight, at
// least 48. Example: maxHeight 640, a card hint of 500 and a list hint of 300 give other 200 and a
// list limit of 440.
void FoodSelector::fitList(int maxHeight) {
    ensurePolished();
    const int other = sizeHint().height() - list_->sizeHint().height();
    list_->setMaxHeight(std::max(48, maxHeight - other));
}

void FoodSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), getLightTheme().styles.pickerCard);
}

bool FoodSelector::eventFilter(QObject* watched, QEvent* event) {
    // Only rows are keys of rowRadios_, so this branch sees row events alone.
    if (QRadioButton* radio = rowRadios_.value(watched)) {
        // The press is consumed; only a release inside the row picks it, so a drag that leaves the
        // row before release picks nothing.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* row = static_cast<QWidget*>(watched);
            if (row->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                radio->click();
            return true;
        }
    }
    // dragHandle's result is ignored, so the event still continues to the base filter.
    if (watched == handle_ && window())
        dragHandle(event);
    return QWidget::eventFilter(watched, event);
}

// Dragging the handle sets the sheet's height, from half the window up to 90% of it.
bool FoodSelector::dragHandle(QEvent* event) {
    // Records where the press began and the height at that moment.
    if (event->type() == QEvent::MouseButtonPress) {
        dragStart_ = static_cast<QMouseEvent*>(event)->globalPosition().y();
        startHeight_ = sheetHeight_;
    } else if (event->type() == QEvent::MouseMove && dragStart_ >= 0) {
        // An upward drag gives a positive delta and grows the sheet. Example: in a window 800
        // tall, with a start height of 400, a 100 px drag up gives 500, bounded to 400 through
        // 720.
        const int delta = int(dragStart_ - static_cast<QMouseEvent*>(event)->globalPosition().y());
        const int windowHeight = window()->height();
        setSheetHeight(qBound(windowHeight / 2, startHeight_ + delta, windowHeight * 9 / 10));
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Resetting to -1 makes later moves change nothing until the next press.
        dragStart_ = -1;
    }
    return false;
}

void FoodSelector::highlight() {
    const AppTheme& theme = getLightTheme();
    const int chosen = group_->checkedId();
    for (int i = 0; i < rows_.size(); ++i)
        SurfaceBackdrop::install(rows_[i], i == chosen ? theme.styles.selectableRow : SurfaceStyle{});
    confirm_->setEnabled(chosen >= 0);
}

QCoro::Task<std::optional<Food>> showFoodSelectorBottomSheet(QWidget* context, QList<Food> foods,
                                                             QString title, QString description,
                                                             QString confirmLabel, QString emptyMessage) {
    // With no foods, a snack bar shows the message and no modal opens.
    if (foods.isEmpty()) {
        SnackBarHelper::showInfo(context, emptyMessage);
        co_return std::nullopt;
    }
    const bool sheet = Responsive::isMobile(context);
    auto* selector = new FoodSelector(foods, title, description, confirmLabel, sheet);
    kit::ModalOptions options;
    // Heights come from the window as it is when the selector opens.
    const int windowHeight = context->window()->height();
    if (sheet) {
        options.placement = kit::ModalOptions::Placement::Bottom;
        options.contentWidth = [](int width) { return width; };
        // The sheet starts at half the window, the same lower bound the drag keeps.
        selector->setSheetHeight(windowHeight / 2);
    } else {
        // The dialog is 48 narrower than the window, at most 500: a width of 600 gives 500, 400
        // gives 352.
        options.contentWidth = [](int width) { return qBound(0, width - 48, 500); };
        // The card may take up to 80% of the window's height before the list scrolls.
        selector->fitList(windowHeight * 8 / 10);
    }
    const QVariant chosen = co_await kit::showModal(context, selector, options);
    if (!chosen.isValid())
        co_return std::nullopt;
    const int index = chosen.toInt();
    // Indices outside foods give nothing rather than an out-of-range read.
    if (index < 0 || index >= foods.size())
        co_return std::nullopt;
    co_return foods.at(index);
}

} // namespace orvane
