/*
 * The first-run page where the vendor picks a language. The constructor lays out a heading, a
 * scrolled column of one LanguageCard per option and a footer with the continue button, then
 * showState syncs the cards and the button. A card click only records the choice through select;
 * _applySelection switches the language and navigates, guarding against running twice and against
 * the screen being destroyed during the switch.
 */
#include "presentation/screens/language_selection/screen_language_selection.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/controllers/app_language.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/gui/router/navigator.h>

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kMaxWidth = 600;

// Plain text keeps the strings from being read as rich text; word wrap lets long translations
// break onto several lines.
QLabel* textLabel(const QString& text, const TextStyle& style, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    applyTextStyle(label, getLightTheme(), style);
    return label;
}

} // namespace

ScreenLanguageSelection::ScreenLanguageSelection(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenLanguageSelection"));
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 32, 24, 24);
    auto* page = new QWidget(this);
    page->setMaximumWidth(kMaxWidth);
    // at most 600 wide, in the middle of wider windows
    outer->addStretch(1);
    // Stretch 100 against 1 on each side gives the page almost all of the width until its maximum
    // caps it; the two side stretches then share the rest equally.
    outer->addWidget(page, 100);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    buildHeading(column, page);
    column->addWidget(buildOptions(page), 1);
    buildFooter(column, page);
    // Must follow buildFooter, because showState uses continue_, which is null until the footer
    // exists.
    showState();
}

void ScreenLanguageSelection::buildHeading(QVBoxLayout* column, QWidget* page) {
    const AppTheme& theme = getLightTheme();
    TextStyle title = theme.textTheme.headlineSmall;
    title.weight = QFont::Bold;
    column->addWidget(textLabel(AppStrings::languageSelectionTitle(), title, "languageTitle", page));
    TextStyle subtitle = theme.textTheme.bodyLarge;
    subtitle.color = theme.styles.quietNote.color;
    column->addWidget(textLabel(AppStrings::languageSelectionSubtitle(), subtitle, "languageSubtitle", page));
    column->addSpacing(12);
}

QWidget* ScreenLanguageSelection::buildOptions(QWidget* page) {
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("languageOptions"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(12);
    const auto& options = languageOptions();
    for (int i = 0; i < int(options.size()); ++i) {
        auto* card = new LanguageCard(options[i], list);
        // The index captured here is looked up again in languageOptions() by select, which works
        // because the cards were created in that same order.
        connect(card, &QAbstractButton::clicked, this, [this, i] { select(i); });
        listColumn->addWidget(card);
        cards_ << card;
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}

void ScreenLanguageSelection::buildFooter(QVBoxLayout* column, QWidget* page) {
    const AppTheme& theme = getLightTheme();
    TextStyle hint = theme.textTheme.bodySmall;
    hint.color = theme.styles.quietNote.color;
    column->addWidget(textLabel(AppStrings::languageSelectionHint(), hint, "languageHint", page));
    // Pressing continue runs _applySelection, which checks the selection and busy state itself.
    continue_ = new AppElevatedButton([this] { _applySelection(); }, AppStrings::languageSelectionContinue(),
                                      false, page);
    continue_->setObjectName(QStringLiteral("languageContinue"));
    // White on the theme's disabled grey does not read; until a language is chosen the label is
    // dark grey on a lighter grey, still plainly not pressable.
    continue_->setLook(theme.styles.raisedPillLegibleDisabled);
    column->addWidget(continue_);
}

// Only records the choice and refreshes the view; nothing is stored or switched until continue is
// pressed.
void ScreenLanguageSelection::select(int index) {
    const LanguageOption& option = languageOptions()[index];
    selectedCode_ = option.code;
    selectedLocale_ = option.locale;
    showState();
}

void ScreenLanguageSelection::showState() {
    for (LanguageCard* card : std::as_const(cards_))
        card->setSelected(selectedCode_ && card->objectName().endsWith(QLatin1Char('_') + *selectedCode_));
    continue_->setLoading(busy_);
    // Continue is enabled only after a choice and while no switch is running.
    continue_->setEnabled(!busy_ && selectedCode_ && selectedLocale_);
}

void ScreenLanguageSelection::_applySelection() {
    if (!selectedCode_ || !selectedLocale_ || busy_)
        return;
    // Set before the switch so the button shows loading, and so a repeated call returns at the
    // guard above.
    busy_ = true;
    showState();
    // The switch or the navigation may destroy this screen; self is checked before every later use
    // of this.
    QPointer<ScreenLanguageSelection> self(this);
    try {
        switchAppLanguage(*selectedLocale_);
        if (self)
            kit::Navigator::of(this).go(QStringLiteral("/auth"));
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("Applying the chosen language failed: ") +
                                    QString::fromUtf8(e.what());
        if (self)
            SnackBarHelper::showError(this, AppStrings::errorGenericPleaseTryAgain());
    }
    // The busy state is cleared on success too, whenever the screen survived the call.
    if (self) {
        busy_ = false;
        showState();
    }
}

} // namespace orvane
