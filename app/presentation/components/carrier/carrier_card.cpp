#include "presentation/components/carrier/carrier_card.h"

#include "presentation/components/app_circle_image.h"
#include "presentation/components/elided_label.h"
#include "presentation/components/text_alignment.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/gui/widgets/flow_layout.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kAvatar = 68; // a circle of radius 34
constexpr int kMark = 18;
constexpr int kChipHeight = 28;
const QColor kNoPicture{0xF3, 0xF4, 0xF6};
// The outline-variant colour of the toolkit's light scheme, for the mark of a paused carrier.
const QColor kOutlineVariant{0xCA, 0xC4, 0xD0};

QFont sized(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

const QColor CarrierCard::kGreen{0x4C, 0xAF, 0x50};
const QColor CarrierCard::kOrange{0xFF, 0x98, 0x00};
const QColor CarrierCard::kBlue{0x21, 0x96, 0xF3};

StatusChip::StatusChip(kit::Glyph icon, const QString& label, const QColor& color,
                       std::function<void()> onTap, QWidget* parent)
    : QPushButton(label, parent)
    , color_(color) {
    setCursor(Qt::PointingHandCursor);
    setIcon(kit::glyphIcon(icon, color));
    setIconSize(QSize(16, 16));
    setFixedHeight(kChipHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The label in the chip's colour, darkened where it would not read on the chip's own tint.
    setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
            " padding: 0px 10px; min-height: %4px; font-size: 12px; font-weight: 600; text-align: center; }"
            "QPushButton:hover { background: %5; }")
            .arg(cssColor(color, 0.12), legibleInk(color, blendOver(color, 0.12, colors::white)).name())
            .arg(kChipHeight / 2)
            .arg(kChipHeight)
            .arg(cssColor(color, 0.2)));
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

CarrierCard::CarrierCard(Params params, QWidget* parent)
    : QFrame(parent)
    , params_(std::move(params)) {
    setObjectName(QStringLiteral("carrierCard"));
    setProperty("carrierId", params_.employee.id);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#carrierCard { background: white; border: 1px solid %1; border-radius: 14px; }")
            .arg(colors::grey200.name()));
    const Employee& carrier = params_.employee;
    const AppTheme& theme = getLightTheme();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 10, 14);
    row->setSpacing(14);
    row->addWidget(buildAvatar(), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* name =
        new ElidedLabel(carrier.name, sized(font(), 16, QFont::Bold), theme.colorScheme.onSurface, this);
    name->setObjectName(QStringLiteral("carrierName"));
    column->addWidget(name);

    auto* phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(6);
    auto* phoneIcon = new QLabel(this);
    phoneIcon->setPixmap(kit::glyphPixmap(kit::Glyph::Phone, 14, colors::grey600));
    phoneRow->addWidget(phoneIcon);
    const bool noPhone = carrier.phoneNumber.isEmpty();
    auto* phone = new QLabel(noPhone ? AppStrings::carrierNoPhone() : carrier.phoneNumber, this);
    phone->setObjectName(QStringLiteral("carrierPhone"));
    phone->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(colors::grey600.name()));
    // A number reads left to right in every language.
    if (!noPhone)
        phone->setText(leftToRightRun(carrier.phoneNumber));
    phoneRow->addWidget(phone);
    phoneRow->addStretch(1);
    column->addLayout(phoneRow);

    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("carrierChips"));
    auto* flow = new kit::FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 2, 0, 0);
    const bool active = isActive(carrier);
    auto* status = new StatusChip(active ? kit::Glyph::CheckCircle : kit::Glyph::PauseCircle,
                                  active ? AppStrings::carrierActive() : AppStrings::carrierInactive(),
                                  active ? kGreen : colors::grey500, params_.onToggleStatus, chips);
    status->setObjectName(QStringLiteral("statusChip"));
    flow->addWidget(status);
    auto* tracking =
        new StatusChip(carrier.isOnline ? kit::Glyph::LocationOn : kit::Glyph::LocationOff,
                       carrier.isOnline ? AppStrings::liveTrackingOn() : AppStrings::liveTrackingOff(),
                       carrier.isOnline ? kBlue : colors::grey500, params_.onToggleLiveTracking, chips);
    tracking->setObjectName(QStringLiteral("trackingChip"));
    flow->addWidget(tracking);
    auto* map =
        new StatusChip(kit::Glyph::Map, AppStrings::viewCarrierOnMap(), kOrange, params_.onViewMap, chips);
    map->setObjectName(QStringLiteral("mapChip"));
    flow->addWidget(map);
    column->addWidget(chips);
    row->addLayout(column, 1);

    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setIcon(kit::glyphIcon(kit::Glyph::Delete, theme.colorScheme.error));
    remove->setIconSize(QSize(20, 20));
    remove->setFixedSize(40, 40);
    remove->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: 20px; }"
                       "QToolButton:hover { background: %2; }")
            .arg(cssColor(theme.colorScheme.error, 0.12), cssColor(theme.colorScheme.error, 0.2)));
    connect(remove, &QToolButton::clicked, this, [this] {
        if (params_.onDelete)
            params_.onDelete();
    });
    row->addWidget(remove, 0, Qt::AlignTop);
}

QWidget* CarrierCard::buildAvatar() {
    const Employee& carrier = params_.employee;
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("carrierAvatar"));
    holder->setFixedSize(kAvatar, kAvatar);
    if (carrier.image.isEmpty()) {
        auto* empty = new QLabel(holder);
        empty->setObjectName(QStringLiteral("carrierNoPicture"));
        empty->setFixedSize(kAvatar, kAvatar);
        empty->setAlignment(Qt::AlignCenter);
        empty->setPixmap(kit::glyphPixmap(kit::Glyph::Person, 34, colors::grey500));
        empty->setStyleSheet(
            QStringLiteral("background: %1; border-radius: %2px;").arg(kNoPicture.name()).arg(kAvatar / 2));
    } else {
        new AppCircleImage(carrier.image, carrier.name, kAvatar, holder);
    }
    const bool active = isActive(carrier);
    auto* mark = new QToolButton(holder);
    mark->setObjectName(QStringLiteral("statusMark"));
    mark->setCursor(Qt::PointingHandCursor);
    mark->setFixedSize(kMark, kMark);
    mark->setIcon(kit::glyphIcon(active ? kit::Glyph::Check : kit::Glyph::Pause, colors::white));
    mark->setIconSize(QSize(10, 10));
    mark->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 2px solid white; border-radius: %2px; }")
            .arg((active ? getLightTheme().colorScheme.primary : kOutlineVariant).name())
            .arg(kMark / 2));
    // The lower right corner, in either reading direction.
    mark->move(kAvatar - kMark, kAvatar - kMark);
    connect(mark, &QToolButton::clicked, this, [this] {
        if (params_.onToggleStatus)
            params_.onToggleStatus();
    });
    return holder;
}

} // namespace orvane
