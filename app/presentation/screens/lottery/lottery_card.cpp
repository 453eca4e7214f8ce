#include "presentation/screens/lottery/lottery_card.h"

#include "presentation/components/app_image.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/extensions/formatting.h"

#include <kit/gui/widgets/glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* iconLabel(kit::Glyph glyph, int size, const QColor& color, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(kit::glyphPixmap(glyph, size, color));
    icon->setFixedSize(size, size);
    return icon;
}

// The food's picture, or a tinted box with a crossed-out picture when it has none or it fails.
QWidget* foodPicture(const LottaryFood& food, QWidget* parent) {
    const AppTheme& theme = getLightTheme();
    auto makeFallback = [&theme] {
        auto* box = new QLabel;
        box->setObjectName(QStringLiteral("lotteryFoodNoImage"));
        box->setAlignment(Qt::AlignCenter);
        box->setPixmap(
            kit::glyphPixmap(kit::Glyph::ImageNotSupported, 24, theme.colorScheme.onSurfaceVariant));
        box->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                               .arg(cssColor(theme.colorScheme.primary, 0.08)));
        box->setFixedSize(54, 54);
        return box;
    };
    const QString url = food.image.value_or(QString());
    if (url.isEmpty() || !AppImage::isValidUrl(url)) {
        QLabel* box = makeFallback();
        box->setParent(parent);
        return box;
    }
    AppImage::Params params;
    params.imageUrl = url;
    params.width = 54;
    params.height = 54;
    params.errorWidget = makeFallback();
    auto* image = new AppImage(params, parent);
    image->setObjectName(QStringLiteral("lotteryFoodImage"));
    image->setFixedSize(54, 54);
    return image;
}

} // namespace

int LotteryCard::fillPermille(qint64 count, qint64 limit) {
    if (limit <= 0 || count <= 0)
        return 0;
    if (count >= limit)
        return 1000;
    return int(count * 1000 / limit);
}

QColor LotteryCard::statusColor(LotteryStatus status) {
    const ColorScheme scheme = getLightTheme().colorScheme;
    switch (status) {
    case LotteryStatus::scheduled:
        return scheme.primary;
    case LotteryStatus::running:
        return QColor(0xFF, 0x98, 0x00);
    case LotteryStatus::finished:
        return scheme.outline.isValid() ? scheme.outline : scheme.onBackground;
    }
    return scheme.primary;
}

LotteryCard::LotteryCard(const Lottary& lottary, std::function<void()> onDelete, QWidget* parent)
    : QFrame(parent) {
    const AppTheme& theme = getLightTheme();
    const ColorScheme& scheme = theme.colorScheme;
    setObjectName(QStringLiteral("lotteryCard"));
    setProperty("lotteryId", lottary.id);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#lotteryCard { background: white; border: 1px solid %1; border-radius: 14px; }")
            .arg(cssColor(colors::grey300)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(10);

    // The title, the status and the delete action.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* title = new QLabel(lottary.title, this);
    title->setObjectName(QStringLiteral("lotteryTitle"));
    title->setWordWrap(true);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(leadingAlignment(this));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: black;"));
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 12);
    top->addWidget(title, 1);
    const QColor status = statusColor(lottary.status);
    auto* chip = new QLabel(LotteryStatusEx::toLongString(lottary.status), this);
    chip->setObjectName(QStringLiteral("lotteryStatus"));
    // The label in the status colour, darkened where it would not read on its own tint (the
    // outline grey of a finished lottery, the orange of a running one).
    // Small text gives some of its ink to antialiasing: aimed at 6:1, it still reads at 4.5 as drawn.
    const QColor tint = blendOver(status, 0.12, colors::white);
    QColor ink = legibleInk(status, tint);
    for (int step = 0; step < 20 && contrastRatio(ink, tint) < 6.0; ++step)
        ink = ink.darker(111);
    chip->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; font-size: 12px; background: %2;"
                                       " border-radius: 11px; padding: 3px 10px;")
                            .arg(cssColor(ink), cssColor(tint)));
    top->addWidget(chip, 0, Qt::AlignTop);
    delete_ = new QToolButton(this);
    delete_->setObjectName(QStringLiteral("lotteryDeleteButton"));
    delete_->setAutoRaise(true);
    delete_->setIconSize(QSize(22, 22));
    delete_->setCursor(Qt::PointingHandCursor);
    const bool running = lottary.status == LotteryStatus::running;
    QColor disabled = scheme.onSurface;
    disabled.setAlphaF(0.38);
    delete_->setIcon(kit::glyphIcon(kit::Glyph::Delete, running ? disabled : scheme.error));
    delete_->setEnabled(!running);
    if (onDelete)
        connect(delete_, &QToolButton::clicked, this, [run = std::move(onDelete)] { run(); });
    top->addWidget(delete_, 0, Qt::AlignTop);
    column->addLayout(top);

    // The food at its lottery price.
    auto* food = new QHBoxLayout;
    food->setSpacing(12);
    food->addWidget(foodPicture(lottary.foodData, this));
    auto* foodText = new QVBoxLayout;
    foodText->setSpacing(2);
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("lotteryFoodName"));
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("font-weight: bold; color: black;"));
    name->setText(lottary.foodData.name);
    name->setMinimumWidth(40);
    // A name in Latin letters still starts where the reading starts.
    name->setAlignment(leadingAlignment(this));
    name->setToolTip(lottary.foodData.name);
    auto* price = new QLabel(AppStrings::lottaryFieldPrice() + QStringLiteral(": ") +
                                 Formatting::toAfghaniString(lottary.priceValue),
                             this);
    price->setObjectName(QStringLiteral("lotteryPrice"));
    price->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(scheme.onSurfaceVariant)));
    foodText->addStretch(1);
    foodText->addWidget(name);
    foodText->addWidget(price);
    foodText->addStretch(1);
    food->addLayout(foodText, 1);
    column->addLayout(food);

    // The period.
    auto* period = new QHBoxLayout;
    period->setSpacing(6);
    period->addWidget(iconLabel(kit::Glyph::Schedule, 16, scheme.onSurfaceVariant, this));
    auto* dates = new QLabel(Formatting::toReadableStringWithTime(lottary.start) + QStringLiteral(" - ") +
                                 Formatting::toReadableStringWithTime(lottary.end),
                             this);
    dates->setObjectName(QStringLiteral("lotteryPeriod"));
    dates->setStyleSheet(
        QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(scheme.onSurfaceVariant)));
    period->addWidget(dates, 1);
    column->addLayout(period);

    // The joiners: the limit first, then the count.
    auto* joinersBox = new QFrame(this);
    joinersBox->setObjectName(QStringLiteral("lotteryJoinersBox"));
    joinersBox->setStyleSheet(QStringLiteral("#lotteryJoinersBox { background: %1; border-radius: 10px; }")
                                  .arg(cssColor(scheme.primary, 0.06)));
    auto* joinersRow = new QHBoxLayout(joinersBox);
    joinersRow->setContentsMargins(10, 8, 10, 8);
    joinersRow->setSpacing(8);
    joinersRow->addWidget(iconLabel(kit::Glyph::Groups, 18, scheme.primary, joinersBox));
    auto* joiners = new QLabel(AppStrings::lottaryFieldJoiners() + QStringLiteral(":  ") +
                                   QString::number(lottary.joinersLimit) + QStringLiteral(" / ") +
                                   QString::number(lottary.joinersCount),
                               joinersBox);
    joiners->setObjectName(QStringLiteral("lotteryJoiners"));
    joiners->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(cssColor(scheme.primary)));
    joinersRow->addWidget(joiners, 1);
    column->addWidget(joinersBox);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("lotteryJoinersBar"));
    bar_->setRange(0, 1000);
    bar_->setValue(fillPermille(lottary.joinersCount, lottary.joinersLimit));
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    bar_->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 3px; }"
                                       "QProgressBar::chunk { background: %2; border-radius: 3px; }")
                            .arg(cssColor(scheme.primary, 0.12), cssColor(scheme.primary)));
    column->addWidget(bar_);
}

} // namespace orvane
