#include "presentation/screens/language_selection/screen_language_selection.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/controllers/app_language.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/snack_bar_helper.h"

#include <kit/gui/router/navigator.h>
#include <kit/gui/widgets/glyph.h>

#include <QDebug>
#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kMaxWidth = 600;

QLabel* textLabel(const QString& text, const TextStyle& style, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(style.font(getLightTheme().fontFamily));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(style.color)));
    return label;
}

} // namespace

const std::vector<LanguageOption>& languageOptions() {
    static const std::vector<LanguageOption> options{
        {QStringLiteral("fa"),
         {QStringLiteral("fa"), QStringLiteral("AF")},
         &AppStrings::languageSelectionDari,
         QStringLiteral("دری")},
        {QStringLiteral("ps"),
         {QStringLiteral("ps"), QStringLiteral("AF")},
         &AppStrings::languageSelectionPashto,
         QStringLiteral("پښتو")},
        {QStringLiteral("en"),
         {QStringLiteral("en"), QStringLiteral("US")},
         &AppStrings::languageSelectionEnglish,
         QStringLiteral("English")},
    };
    return options;
}

LanguageCard::LanguageCard(const LanguageOption& option, QWidget* parent)
    : QAbstractButton(parent)
    , option_(option) {
    setObjectName(QStringLiteral("languageCard_") + option.code);
    setText(option.label());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LanguageCard::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    update();
}

QSize LanguageCard::sizeHint() const {
    return {320, 76};
}

void LanguageCard::focusInEvent(QFocusEvent* event) {
    showFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void LanguageCard::focusOutEvent(QFocusEvent* event) {
    showFocus_ = false;
    QAbstractButton::focusOutEvent(event);
}

void LanguageCard::paintEvent(QPaintEvent*) {
    const AppTheme& theme = getLightTheme();
    const QColor primary = theme.colorScheme.primary;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    QColor tint = primary;
    tint.setAlphaF(0.08);
    p.fillPath(path, selected_ ? tint : theme.cardColor);
    p.setPen(QPen(selected_ ? primary : colors::grey300, 2));
    p.drawPath(path);
    if (hasFocus() && showFocus_) {
        QColor ring = primary;
        ring.setAlphaF(0.5);
        p.setPen(QPen(ring, 1.5, Qt::DashLine));
        p.drawRoundedRect(box.adjusted(4, 4, -4, -4), 9, 9);
    }

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    constexpr int kPadding = 20;
    constexpr int kIcon = 26;
    const int iconX = rtl ? kPadding : width() - kPadding - kIcon;
    p.drawPixmap(QRect(iconX, (height() - kIcon) / 2, kIcon, kIcon),
                 selected_ ? kit::glyphPixmap(kit::Glyph::CheckCircle, kIcon, primary, devicePixelRatioF())
                           : QPixmap());
    if (!selected_) {
        p.setPen(QPen(colors::grey500, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(iconX + 3, (height() - kIcon) / 2 + 3, kIcon - 6, kIcon - 6));
    }

    const int textWidth = width() - 3 * kPadding - kIcon;
    const int textX = rtl ? width() - kPadding - textWidth : kPadding;
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    QFont labelFont = theme.textTheme.titleMedium.font(theme.fontFamily);
    labelFont.setBold(true);
    QFont ownFont = theme.textTheme.bodyMedium.font(theme.fontFamily);
    const int labelHeight = QFontMetrics(labelFont).height();
    const int ownHeight = QFontMetrics(ownFont).height();
    const int top = (height() - labelHeight - ownHeight - 2) / 2;
    p.setFont(labelFont);
    p.setPen(theme.colorScheme.onSurface);
    p.drawText(QRect(textX, top, textWidth, labelHeight), align, text());
    p.setFont(ownFont);
    p.setPen(colors::grey600);
    p.drawText(QRect(textX, top + labelHeight + 2, textWidth, ownHeight), align, option_.ownName);
}

ScreenLanguageSelection::ScreenLanguageSelection(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenLanguageSelection"));
    setAttribute(Qt::WA_StyledBackground);
    const AppTheme& theme = getLightTheme();
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(24, 32, 24, 24);
    auto* page = new QWidget(this);
    page->setMaximumWidth(kMaxWidth);
    // at most 600 wide, in the middle of wider windows
    outer->addStretch(1);
    outer->addWidget(page, 100);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    TextStyle title = theme.textTheme.headlineSmall;
    title.weight = QFont::Bold;
    column->addWidget(textLabel(AppStrings::languageSelectionTitle(), title, "languageTitle", page));
    TextStyle subtitle = theme.textTheme.bodyLarge;
    subtitle.color = colors::grey600;
    column->addWidget(textLabel(AppStrings::languageSelectionSubtitle(), subtitle, "languageSubtitle", page));
    column->addSpacing(12);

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
        connect(card, &QAbstractButton::clicked, this, [this, i] { select(i); });
        listColumn->addWidget(card);
        cards_ << card;
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    TextStyle hint = theme.textTheme.bodySmall;
    hint.color = colors::grey600;
    column->addWidget(textLabel(AppStrings::languageSelectionHint(), hint, "languageHint", page));
    continue_ = new AppElevatedButton([this] { _applySelection(); }, AppStrings::languageSelectionContinue(),
                                      false, page);
    continue_->setObjectName(QStringLiteral("languageContinue"));
    // White on the theme's disabled grey does not read; until a language is chosen the label is
    // dark grey on a lighter grey, still plainly not pressable.
    continue_->setLook(theme.styles.raisedPillLegibleDisabled);
    column->addWidget(continue_);
    showState();
}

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
    continue_->setEnabled(!busy_ && selectedCode_ && selectedLocale_);
}

void ScreenLanguageSelection::_applySelection() {
    if (!selectedCode_ || !selectedLocale_ || busy_)
        return;
    busy_ = true;
    showState();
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
    if (self) {
        busy_ = false;
        showState();
    }
}

} // namespace orvane
