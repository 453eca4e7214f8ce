/*
 * Builds a danger-styled panel with a header, a message and a delete button. The button's look,
 * text and behaviour are fixed at construction from Params. While deleting, the button shows a
 * spinner and progress text and has no click handler; otherwise a click calls onDelete. The button
 * is disabled unless enabled is set and no delete is running. resizeEvent moves the button to the
 * row's end above kButtonEndWidth.
 */
#include "presentation/screens/food_menu/form/food_delete_card.h"

#include "presentation/components/menu_card.h"
#include "presentation/components/pill_button.h"
#include "presentation/resources/app_string.h"

#include <kit/gui/widgets/glyph.h>
#include <kit/gui/widgets/spinner.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kIconSize = 24;
constexpr int kSpinnerSize = 16;
constexpr int kSpinnerRoom = 16; // the text moves aside for the spinner by this much

} // namespace

FoodDeleteCard::FoodDeleteCard(Params params, QWidget* parent)
    : SurfaceBox(getLightTheme().styles.dangerPanel, parent) {
    setObjectName(QStringLiteral("foodDeleteSection"));
    auto* column = new QVBoxLayout(this);
    // The content keeps its distance inside the line.
    column->setContentsMargins(QMargins(16, 16, 16, 16) + surface().borderWidth);
    column->setSpacing(12);
    buildHeader(column);
    column->addWidget(cardText(AppStrings::foodFormDeleteMessage(), this, 3));
    buildButton(column, params);
}

void FoodDeleteCard::buildHeader(QBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(kit::glyphPixmap(kit::Glyph::Delete, kIconSize, theme.colorScheme.error));
    icon->setFixedSize(kIconSize, kIconSize);
    header->addWidget(icon);
    auto* title = new QLabel(AppStrings::foodFormDeleteTitle(), this);
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    applyTextStyle(title, theme, theme.styles.dangerTitle);
    header->addWidget(title, 1);
    column->addLayout(header);
}

void FoodDeleteCard::buildButton(QBoxLayout* column, const Params& params) {
    const AppTheme& theme = getLightTheme();
    ButtonStyle look = theme.styles.dangerOutline;
    const bool enabled = params.enabled && !params.deleting;
    // A disabled button would otherwise keep a coloured border around greyed text.
    if (!enabled)
        look.border = look.disabledInk; // the line greys with the text
    if (params.deleting)
        look.padding.setLeft(look.padding.left() + kSpinnerRoom);
    auto* button = new PillButton(look, this);
    button->setObjectName(QStringLiteral("deleteFoodButton"));
    if (params.deleting) {
        button->setText(AppStrings::foodFormDeleting());
        auto* spinner = new kit::Spinner(button, kSpinnerSize, 2);
        spinner->setColor(theme.colorScheme.error);
        spinner->move(8, 10);
    } else {
        button->setText(AppStrings::foodFormDeleteButton());
        button->setIcon(kit::glyphIcon(kit::Glyph::DeleteForever, theme.colorScheme.error));
        // onDelete is copied into the handler; an empty function makes the click do nothing.
        connect(button, &QAbstractButton::clicked, this, [onDelete = params.onDelete] {
            if (onDelete)
                onDelete();
        });
    }
    button->setEnabled(enabled);
    // Kept in a member because resizeEvent flips its direction; the stretch after the button takes
    // the spare width.
    buttonRow_ = new QHBoxLayout;
    buttonRow_->addWidget(button);
    buttonRow_->addStretch(1);
    column->addLayout(buttonRow_);
}

void FoodDeleteCard::resizeEvent(QResizeEvent* event) {
    // With the stretch added after the button, right-to-left puts the button at the right end when
    // wider than kButtonEndWidth; at that width or less, it sits at the start.
    buttonRow_->setDirection(event->size().width() > kButtonEndWidth ? QBoxLayout::RightToLeft
                                                                     : QBoxLayout::LeftToRight);
    SurfaceBox::resizeEvent(event);
}

} // namespace orvane
