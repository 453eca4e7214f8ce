/*
 * Builds one carrier's card on the theme's panel surface. An avatar with a status mark sits on the
 * leading side, a column holds the name, the phone and wrapping chips, and a delete button sits at
 * the trailing top. The constructor runs the build steps in layout order, each reading the
 * employee kept in params_. Taps on the chips, the mark and the button only call the matching
 * callbacks from params_. Both the mark and the status chip take their state from isActive, so
 * they agree.
 */
#include "presentation/components/carrier/carrier_card.h"

#include "presentation/components/carrier/status_mark.h"

#include "presentation/components/app_circle_image.h"
#include "presentation/components/elided_label.h"
#include "presentation/components/plain_label.h"
#include "presentation/components/surface_label.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/gui/widgets/flow_layout.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The avatar holder, the empty-picture tile and the circle image all use this side.
constexpr int kAvatar = 68; // a circle of radius 34
constexpr int kMark = 18;

} // namespace

CarrierCard::CarrierCard(Params params, QWidget* parent)
    : SurfaceBox(getLightTheme().styles.panelCard, parent)
    , params_(std::move(params)) {
    setObjectName(QStringLiteral("carrierCard"));
    // Code holding only the widget can read which carrier it shows.
    setProperty("carrierId", params_.employee.id);
    auto* row = new QHBoxLayout(this);
    // Inside the card's line.
    const int line = surface().borderWidth;
    // The margins sit inside the border: with a 1 pixel line they become 15, 15, 11, 15.
    row->setContentsMargins(QMargins(14, 14, 10, 14) + QMargins(line, line, line, line));
    row->setSpacing(14);
    // Top-aligned, so a column grown by wrapped chips does not push the avatar down to its centre.
    row->addWidget(buildAvatar(), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    buildNameAndPhone(column);
    column->addWidget(buildChips());
    // Stretch 1 gives the column all spare width, keeping the delete button at the trailing edge.
    row->addLayout(column, 1);
    row->addWidget(buildDeleteButton(), 0, Qt::AlignTop);
}

void CarrierCard::buildNameAndPhone(QVBoxLayout* column) {
    const Employee& carrier = params_.employee;
    const AppTheme& theme = getLightTheme();
    const TextStyle& title = theme.styles.cardTitle;
    // An elided label, so a long name is cut to the width it gets instead of widening the card.
    auto* name = new ElidedLabel(outsideText(carrier.name), theme.font(title), title.color, this);
    name->setObjectName(QStringLiteral("carrierName"));
    column->addWidget(name);

    const TextStyle& caption = theme.styles.quietCaption;
    auto* phoneRow = new QHBoxLayout;
    phoneRow->setSpacing(6);
    auto* phoneIcon = new QLabel(this);
    phoneIcon->setPixmap(kit::glyphPixmap(kit::Glyph::Phone, 14, caption.color));
    phoneRow->addWidget(phoneIcon);
    // An empty number shows a fixed placeholder text instead of a bare icon.
    const bool noPhone = carrier.phoneNumber.isEmpty();
    // A number reads left to right in every language.
    auto* phone =
        new PlainLabel(noPhone ? AppStrings::carrierNoPhone() : outsideNumber(carrier.phoneNumber), this);
    phone->setObjectName(QStringLiteral("carrierPhone"));
    applyTextStyle(phone, theme, caption);
    phoneRow->addWidget(phone);
    // The stretch keeps icon and number together on the leading side.
    phoneRow->addStretch(1);
    column->addLayout(phoneRow);
}

QWidget* CarrierCard::buildChips() {
    const Employee& carrier = params_.employee;
    const NamedStyles& styles = getLightTheme().styles;
    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("carrierChips"));
    // The flow layout moves chips to further lines when the column is too narrow for all three.
    auto* flow = new kit::FlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 2, 0, 0);
    const bool active = isActive(carrier);
    // Green with a check when active, otherwise the idle colour with a pause. A tap calls
    // onToggleStatus, the same callback as the status mark.
    auto* status =
        new StatusChip(active ? kit::Glyph::CheckCircle : kit::Glyph::PauseCircle,
                       active ? AppStrings::carrierActive() : AppStrings::carrierInactive(),
                       active ? styles.signalGreen : styles.signalIdle, params_.onToggleStatus, chips);
    status->setObjectName(QStringLiteral("statusChip"));
    flow->addWidget(status);
    // Follows isOnline, not the active flag.
    auto* tracking = new StatusChip(
        carrier.isOnline ? kit::Glyph::LocationOn : kit::Glyph::LocationOff,
        carrier.isOnline ? AppStrings::liveTrackingOn() : AppStrings::liveTrackingOff(),
        carrier.isOnline ? styles.signalBlue : styles.signalIdle, params_.onToggleLiveTracking, chips);
    tracking->setObjectName(QStringLiteral("trackingChip"));
    flow->addWidget(tracking);
    // The map chip is always shown, whatever the carrier's state.
    auto* map = new StatusChip(kit::Glyph::Map, AppStrings::viewCarrierOnMap(), styles.signalOrange,
                               params_.onViewMap, chips);
    map->setObjectName(QStringLiteral("mapChip"));
    flow->addWidget(map);
    return chips;
}

QWidget* CarrierCard::buildDeleteButton() {
    const AppTheme& theme = getLightTheme();
    const QColor& error = theme.colorScheme.error;
    // A tinted icon button in the error colour, fixed at its size hint so the row cannot stretch
    // it.
    auto* remove = new PillButton(tintedButton(theme, theme.styles.tintedIconButton, error), this);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setIcon(kit::glyphIcon(kit::Glyph::Delete, error));
    remove->setFixedSize(remove->sizeHint());
    // The lambda reads params_.onDelete at tap time, and an unset callback makes the tap do
    // nothing.
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (params_.onDelete)
            params_.onDelete();
    });
    return remove;
}

QWidget* CarrierCard::buildAvatar() {
    const Employee& carrier = params_.employee;
    const NamedStyles& styles = getLightTheme().styles;
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("carrierAvatar"));
    holder->setFixedSize(kAvatar, kAvatar);
    // Without a picture, a round tile with a person glyph of half the avatar, 34 pixels, stands
    // in.
    if (carrier.image.isEmpty()) {
        auto* empty = new SurfaceLabel(styles.roundTile, holder);
        empty->setObjectName(QStringLiteral("carrierNoPicture"));
        empty->setFixedSize(kAvatar, kAvatar);
        empty->setAlignment(Qt::AlignCenter);
        empty->setPixmap(kit::glyphPixmap(kit::Glyph::Person, kAvatar / 2, styles.mutedIcon));
    } else {
        // Parented to holder, which owns it, so no pointer is kept.
        new AppCircleImage(carrier.image, outsideText(carrier.name), kAvatar, holder);
    }
    // Made after the picture, so as the later child it is drawn above it.
    buildStatusMark(holder);
    return holder;
}

QWidget* CarrierCard::buildStatusMark(QWidget* holder) {
    const AppTheme& theme = getLightTheme();
    const bool active = isActive(params_.employee);
    ButtonStyle look = theme.styles.statusMark;
    // The copy is recoloured, leaving the theme's style unchanged.
    look.fill = active ? theme.colorScheme.primary : theme.styles.idleMark;
    auto* mark = new StatusMark(look, holder);
    mark->setObjectName(QStringLiteral("statusMark"));
    mark->setFixedSize(kMark, kMark);
    mark->setIcon(
        kit::glyphIcon(active ? kit::Glyph::Check : kit::Glyph::Pause, theme.colorScheme.onPrimary));
    // The lower right corner, in either reading direction.
    mark->move(kAvatar - kMark, kAvatar - kMark);
    connect(mark, &QAbstractButton::clicked, this, [this] {
        if (params_.onToggleStatus)
            params_.onToggleStatus();
    });
    return mark;
}

} // namespace orvane
