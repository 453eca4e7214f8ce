#include "presentation/screens/restaurant_settings/update_location.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/components/text_alignment.h"
#include "presentation/controllers/cubit/map/map_cubit.h"
#include "presentation/controllers/cubit/vendor/vendor_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/restaurant_settings/elided_paragraph.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/map_utils.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/one_shot_timer.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/glyph.h>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

UpdateLocation::UpdateLocation(std::function<void(const PlaceInfo&)> onLocationSelected, QWidget* parent,
                               std::unique_ptr<kit::OneShotTimer> timer)
    : QFrame(parent)
    , onLocationSelected_(std::move(onLocationSelected))
    , searchTimer_(timer ? std::move(timer) : std::make_unique<kit::QtOneShotTimer>())
    , vendors_(kit::lookup<VendorCubit>(this))
    , map_(kit::lookup<MapCubit>(this)) {
    setObjectName(QStringLiteral("updateLocation"));
    const AppTheme& theme = getLightTheme();
    setStyleSheet(QStringLiteral("QFrame#updateLocation { background: white; border: 1px solid %1;"
                                 " border-radius: 12px; }")
                      .arg(cssColor(colors::grey300)));
    column_ = new QVBoxLayout(this);

    savedLocation_ = new QPushButton(AppStrings::restaurantSettingsSavedLocation(), this);
    savedLocation_->setObjectName(QStringLiteral("savedLocationButton"));
    savedLocation_->setIcon(kit::glyphIcon(kit::Glyph::LocationOn, theme.colorScheme.onPrimaryContainer));
    savedLocation_->setCursor(Qt::PointingHandCursor);
    savedLocation_->setMinimumHeight(44);
    savedLocation_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                       " padding: 8px 16px; font-weight: 600; text-align: center; min-height: 24px; }")
            .arg(cssColor(theme.colorScheme.primaryContainer),
                 cssColor(theme.colorScheme.onPrimaryContainer)));
    connect(savedLocation_, &QPushButton::clicked, this, [this] {
        const Vendor& vendor = vendors_.state().vendor;
        kit::detach(MapUtils::openLocationInMap({vendor.latitude, vendor.longitude}, this));
    });
    column_->addWidget(savedLocation_);

    auto* title = new QLabel(AppStrings::restaurantSettingsUpdateLocation(), this);
    title->setObjectName(QStringLiteral("updateLocationTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: %1;")
                             .arg(cssColor(theme.colorScheme.onSurface)));
    column_->addWidget(title);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("locationSearch"));
    search_->setPlaceholderText(AppStrings::setYourLocation());
    search_->addAction(kit::glyphIcon(kit::Glyph::Search, theme.colorScheme.onSurfaceVariant),
                       QLineEdit::LeadingPosition);
    search_->setMinimumHeight(44);
    search_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 10px; padding: 0 8px;"
                       " background: white; } QLineEdit:focus { border: 2px solid %2; }")
            .arg(cssColor(colors::grey400), cssColor(theme.colorScheme.primary)));
    connect(search_, &QLineEdit::textChanged, this, &UpdateLocation::onSearchChanged);
    column_->addWidget(search_);

    useMyLocation_ = new QPushButton(AppStrings::useMyLocation(), this);
    useMyLocation_->setObjectName(QStringLiteral("useMyLocationButton"));
    useMyLocation_->setProperty(kStyleProperty, QStringLiteral("outlined"));
    useMyLocation_->setIcon(kit::glyphIcon(kit::Glyph::MyLocation, theme.colorScheme.primary));
    useMyLocation_->setCursor(Qt::PointingHandCursor);
    connect(useMyLocation_, &QPushButton::clicked, this,
            [this] { kit::detach(map_.requestLocationPermission()); });
    column_->addWidget(useMyLocation_);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("locationError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.error)));
    column_->addWidget(error_);

    auto* place = new QFrame(this);
    place->setObjectName(QStringLiteral("placeBox"));
    place->setStyleSheet(QStringLiteral("QFrame#placeBox { background: %1; border-radius: 10px; }")
                             .arg(cssColor(colors::grey100)));
    auto* placeRow = new QHBoxLayout(place);
    placeRow->setContentsMargins(12, 12, 12, 12);
    placeRow->setSpacing(12);
    placeIcon_ = new QLabel(place);
    placeIcon_->setFixedSize(24, 24);
    placeRow->addWidget(placeIcon_, 0, Qt::AlignTop);
    auto* placeTexts = new QVBoxLayout;
    placeTexts->setSpacing(2);
    // At most three lines; a longer address ends in "…".
    placeAddress_ = new ElidedParagraph(3, place);
    placeAddress_->setObjectName(QStringLiteral("placeAddress"));
    placeTexts->addWidget(placeAddress_);
    placeCoordinates_ = new QLabel(place);
    placeCoordinates_->setObjectName(QStringLiteral("placeCoordinates"));
    // Under the address's first words: digits alone would take the left in a right-to-left box.
    placeCoordinates_->setAlignment(leadingAlignment(placeCoordinates_));
    placeCoordinates_->setStyleSheet(
        QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(theme.colorScheme.onSurfaceVariant)));
    placeTexts->addWidget(placeCoordinates_);
    placeRow->addLayout(placeTexts, 1);
    column_->addWidget(place);

    update_ = new AppElevatedButton(
        [this] {
            if (const auto& chosen = map_.state().place)
                onLocationSelected_(*chosen);
        },
        AppStrings::restaurantSettingsUpdateLocation(), false, this);
    update_->setObjectName(QStringLiteral("updateLocationButton"));
    column_->addWidget(update_);

    kit::bindBuilder(
        vendors_, this, [this](const VendorState&) { showVendor(); },
        [](const VendorState& previous, const VendorState& next) {
            return previous.vendor.latitude != next.vendor.latitude ||
                   previous.vendor.longitude != next.vendor.longitude;
        });
    kit::bindBuilder(map_, this, [this](const MapState& state) { showMap(state); });
}

UpdateLocation::~UpdateLocation() {
    searchTimer_->stop();
}

void UpdateLocation::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Margins and gaps follow the window's width: 4 % around, 2 % between rows.
    const int width = window() ? window()->width() : this->width();
    const int margin = std::max(8, width * 4 / 100);
    column_->setContentsMargins(margin, margin, margin, margin);
    column_->setSpacing(std::max(6, width * 2 / 100));
}

void UpdateLocation::onSearchChanged(const QString& text) {
    searchTimer_->stop();
    const QString query = text.trimmed();
    if (query.isEmpty())
        return;
    QPointer<UpdateLocation> self(this);
    searchTimer_->start(std::chrono::milliseconds(kSearchDelayMs), [self, query] {
        if (self)
            kit::detach(kit::lookup<MapCubit>(self).search(query));
    });
}

void UpdateLocation::showVendor() {
    const Vendor& vendor = vendors_.state().vendor;
    savedLocation_->setVisible(vendor.latitude != 0 && vendor.longitude != 0);
}

void UpdateLocation::showMap(const MapState& state) {
    const AppTheme& theme = getLightTheme();
    const bool loading = state.status == MapStatus::loading;
    useMyLocation_->setEnabled(!loading);
    const bool failed = state.status == MapStatus::error && !state.error.isEmpty();
    error_->setVisible(failed);
    error_->setText(failed ? state.error : QString());
    if (state.place) {
        placeIcon_->setPixmap(kit::glyphPixmap(kit::Glyph::LocationOn, 24, theme.colorScheme.primary));
        const QFontMetrics metrics(placeAddress_->font());
        placeAddress_->setText(state.place->address);
        placeAddress_->setMaximumHeight(metrics.lineSpacing() * 3 + 2);
        placeAddress_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(theme.colorScheme.onSurface)));
        // Left to right, so that a right-to-left line keeps the brackets and the order in place.
        placeCoordinates_->setText(leftToRightRun(
            QStringLiteral("(%1, %2)")
                .arg(QString::number(state.place->lat, 'f', 6), QString::number(state.place->lng, 'f', 6))));
        placeCoordinates_->show();
    } else {
        placeIcon_->setPixmap(kit::glyphPixmap(kit::Glyph::LocationSearching, 24, colors::grey500));
        placeAddress_->setText(AppStrings::locationPermissionGrantedNoLocation());
        placeAddress_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(colors::grey600)));
        placeCoordinates_->hide();
    }
    update_->setLoading(loading);
    update_->setEnabled(state.place.has_value() && !loading);
}

} // namespace orvane
