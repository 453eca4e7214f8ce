/*
 * Builds one lottery's card from a Lottary value. The constructor stacks four sections: title,
 * status chip and delete button; food picture with name and price; period; joiners box. Then it
 * adds a meter bar filled from fillPermille. The status colour is shared by the chip's tint and
 * its text, which is darkened until it reads against that tint. Deletion is disabled for running
 * lotteries, and the card only forwards the click to the supplied callback.
 */
#include "presentation/screens/lottery/lottery_card.h"

#include "presentation/components/app_image.h"
#include "presentation/components/meter_bar.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/surface_label.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Side length shared by the food picture and its fallback box.
constexpr int kPicture = 54;

QLabel* iconLabel(kit::Glyph glyph, int size, const QColor& color, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(kit::glyphPixmap(glyph, size, color));
    icon->setFixedSize(size, size);
    return icon;
}

// The food's picture, or a tinted box with a crossed-out picture when it has none or it fails.
QWidget* foodPicture(const LottaryFood& food, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    // Each call makes a fresh fallback box, because one box may be placed directly and another
    // handed to AppImage for load failures.
    auto makeFallback = [&theme] {
        auto* box = new SurfaceLabel(theme.styles.tintedTile);
        box->setObjectName(QStringLiteral("lotteryFoodNoImage"));
        box->setAlignment(Qt::AlignCenter);
        box->setPixmap(
            kit::glyphPixmap(kit::Glyph::ImageNotSupported, 24, theme.colorScheme.onSurfaceVariant));
        box->setFixedSize(kPicture, kPicture);
        return box;
    };
    const QString url = food.image.value_or(QString());
    // An empty or invalid URL skips the network image and shows the fallback at once.
    if (url.isEmpty() || !AppImage::isValidUrl(url)) {
        QLabel* box = makeFallback();
        box->setParent(parent);
        return box;
    }
    AppImage::Params params;
    params.imageUrl = url;
    params.width = kPicture;
    params.height = kPicture;
    // AppImage receives its own fallback box to show if loading fails.
    params.errorWidget = makeFallback();
    auto* image = new AppImage(params, parent);
    image->setObjectName(QStringLiteral("lotteryFoodImage"));
    image->setFixedSize(kPicture, kPicture);
    return image;
}

// The status's ink on its own tint: the status colour, darkened where it would not read there.
// Small text gives some of its ink to antialiasing: aimed at 6:1, it still reads at 4.5 as drawn.
TextStyle statusInk(const ChipStyle& chip, const QColor& status, const QColor& tint) {
    QColor ink = legibleInk(status, tint);
    // Each step darkens by about 11%, stopping once contrast reaches 6:1; the 20-step cap
    // guarantees termination even if 6:1 is never reached.
    for (int step = 0; step < 20 && contrastRatio(ink, tint) < 6.0; ++step)
        ink = ink.darker(111);
    TextStyle text = chip.text;
    text.color = ink;
    return text;
}

} // namespace

// Example: 30 joiners out of 120 gives 30 * 1000 / 120 = 250. A limit or count of zero or less
// gives 0, and a count at or over the limit gives exactly 1000.
int LotteryCard::fillPermille(qint64 count, qint64 limit) {
    if (limit <= 0 || count <= 0)
        return 0;
    if (count >= limit)
        return 1000;
    return int(count * 1000 / limit);
}

QColor LotteryCard::statusColor(LotteryStatus status) {
    const AppTheme& theme = getLightTheme();
    const ColorScheme& scheme = theme.colorScheme;
    switch (status) {
    case LotteryStatus::scheduled:
        return scheme.primary;
    case LotteryStatus::running:
        return theme.styles.signalOrange;
    case LotteryStatus::finished:
        // Finished lotteries use the outline colour, or onBackground when the scheme leaves
        // outline invalid.
        return scheme.outline.isValid() ? scheme.outline : scheme.onBackground;
    }
    // Reached only for a value outside the enum's named cases.
    return scheme.primary;
}

LotteryCard::LotteryCard(const Lottary& lottary, std::function<void()> onDelete, QWidget* parent)
    : SurfaceBox(getLightTheme().styles.framedCard, parent) {
    setObjectName(QStringLiteral("lotteryCard"));
    // The lottery id is kept as a dynamic property on the card.
    setProperty("lotteryId", lottary.id);
    auto* column = new QVBoxLayout(this);
    // Inside the card's line.
    const int line = surface().borderWidth;
    // The border width is added to every margin so content stays inside the drawn line: a 1 px
    // border gives 15, 13, 15, 15.
    column->setContentsMargins(QMargins(14, 12, 14, 14) + QMargins(line, line, line, line));
    column->setSpacing(10);
    column->addLayout(buildTop(lottary, std::move(onDelete)));
    column->addLayout(buildFood(lottary));
    column->addLayout(buildPeriod(lottary));
    column->addWidget(buildJoiners(lottary));
    bar_ = new MeterBar(getLightTheme().styles.meterTrack, getLightTheme().styles.meterFill, this);
    bar_->setObjectName(QStringLiteral("lotteryJoinersBar"));
    // The range 0..1000 matches fillPermille's scale.
    bar_->setRange(0, 1000);
    bar_->setValue(fillPermille(lottary.joinersCount, lottary.joinersLimit));
    bar_->setFixedHeight(6);
    column->addWidget(bar_);
}

// The title, the status and the delete action.
QLayout* LotteryCard::buildTop(const Lottary& lottary, std::function<void()> onDelete) {
    const AppTheme& theme = getLightTheme();
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* title = new PlainLabel(outsideText(lottary.title), this);
    title->setObjectName(QStringLiteral("lotteryTitle"));
    title->setWordWrap(true);
    title->setAlignment(leadingAlignment(this));
    applyTextStyle(title, theme, theme.styles.cardTitle);
    // Caps the title at two lines plus 12 px; any longer text is cut off.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 12);
    top->addWidget(title, 1);

    const ChipStyle& look = theme.styles.statusChip;
    const QColor status = statusColor(lottary.status);
    // The chip's fill is the status colour blended over the surface at the chip's fill opacity, so
    // statusInk can measure contrast against the colour actually drawn.
    const QColor tint = blendOver(status, look.fillOpacity, theme.colorScheme.surface);
    auto* chip = new SurfaceLabel(SurfaceStyle{tint, {}, 0, look.radius},
                                  LotteryStatusEx::toLongString(lottary.status), this);
    chip->setObjectName(QStringLiteral("lotteryStatus"));
    applyTextStyle(chip, theme, statusInk(look, status, tint));
    chip->setPadding(look.padding);
    top->addWidget(chip, 0, Qt::AlignTop);

    delete_ = new QToolButton(this);
    delete_->setObjectName(QStringLiteral("lotteryDeleteButton"));
    delete_->setAutoRaise(true);
    delete_->setIconSize(QSize(22, 22));
    delete_->setCursor(Qt::PointingHandCursor);
    // Running lotteries get a greyed icon and a disabled button; other statuses show the error
    // colour and can be pressed.
    const bool running = lottary.status == LotteryStatus::running;
    delete_->setIcon(
        kit::glyphIcon(kit::Glyph::Delete, running ? theme.styles.disabledIcon : theme.colorScheme.error));
    delete_->setEnabled(!running);
    // Without a callback the button is still shown but its click does nothing.
    if (onDelete)
        connect(delete_, &QToolButton::clicked, this, [run = std::move(onDelete)] { run(); });
    top->addWidget(delete_, 0, Qt::AlignTop);
    return top;
}

// The food at its lottery price.
QLayout* LotteryCard::buildFood(const Lottary& lottary) {
    const AppTheme& theme = getLightTheme();
    auto* food = new QHBoxLayout;
    food->setSpacing(12);
    food->addWidget(foodPicture(lottary.foodData, this));
    auto* foodText = new QVBoxLayout;
    foodText->setSpacing(2);
    auto* name = new PlainLabel(this);
    name->setObjectName(QStringLiteral("lotteryFoodName"));
    applyTextStyle(name, theme, theme.textTheme.labelLarge);
    name->setText(outsideText(lottary.foodData.name));
    // Keeps the name at least 40 px wide when the row is tight.
    name->setMinimumWidth(40);
    // A name in Latin letters still starts where the reading starts.
    name->setAlignment(leadingAlignment(this));
    // The tooltip carries the full name, since the label may be cut off.
    name->setToolTip(plainToolTip(lottary.foodData.name));
    auto* price = new QLabel(AppStrings::lottaryFieldPrice() + QStringLiteral(": ") +
                                 Formatting::toAfghaniString(lottary.priceValue),
                             this);
    price->setObjectName(QStringLiteral("lotteryPrice"));
    applyTextStyle(price, theme, theme.styles.mutedBody);
    foodText->addStretch(1);
    foodText->addWidget(name);
    foodText->addWidget(price);
    foodText->addStretch(1);
    food->addLayout(foodText, 1);
    return food;
}

QLayout* LotteryCard::buildPeriod(const Lottary& lottary) {
    const AppTheme& theme = getLightTheme();
    const TextStyle& look = theme.styles.mutedSmall;
    auto* period = new QHBoxLayout;
    period->setSpacing(6);
    period->addWidget(iconLabel(kit::Glyph::Schedule, 16, look.color, this));
    // The start and end are shown as "start - end" in the readable date-and-time format.
    auto* dates = new QLabel(Formatting::toReadableStringWithTime(lottary.start) + QStringLiteral(" - ") +
                                 Formatting::toReadableStringWithTime(lottary.end),
                             this);
    dates->setObjectName(QStringLiteral("lotteryPeriod"));
    applyTextStyle(dates, theme, look);
    period->addWidget(dates, 1);
    return period;
}

// The joiners: the limit first, then the count.
QWidget* LotteryCard::buildJoiners(const Lottary& lottary) {
    const AppTheme& theme = getLightTheme();
    const TextStyle& look = theme.textTheme.labelLarge;
    auto* joinersBox = new SurfaceBox(theme.styles.tintedPanel, this);
    joinersBox->setObjectName(QStringLiteral("lotteryJoinersBox"));
    auto* joinersRow = new QHBoxLayout(joinersBox);
    joinersRow->setContentsMargins(10, 8, 10, 8);
    joinersRow->setSpacing(8);
    joinersRow->addWidget(iconLabel(kit::Glyph::Groups, 18, look.color, joinersBox));
    // Reads as "label:  limit / count", for example 120 / 30 for a limit of 120 with 30 joined,
    // while the bar below shows the share.
    auto* joiners = new QLabel(AppStrings::lottaryFieldJoiners() + QStringLiteral(":  ") +
                                   QString::number(lottary.joinersLimit) + QStringLiteral(" / ") +
                                   QString::number(lottary.joinersCount),
                               joinersBox);
    joiners->setObjectName(QStringLiteral("lotteryJoiners"));
    applyTextStyle(joiners, theme, look);
    joinersRow->addWidget(joiners, 1);
    return joinersBox;
}

} // namespace orvane
