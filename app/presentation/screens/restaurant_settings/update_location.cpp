/*
 * Builds the location editor inside a bordered surface. From top to bottom it holds a button that
 * opens the saved position in a map, a title, a search field, a use-my-location button, an error
 * line, a box describing the place found, and the update button. Two holders looked up from the
 * widget tree feed it: the vendor holder decides whether the saved-position button shows, and the
 * map holder supplies the place, the loading state and the error. Typing restarts a one-shot
 * timer, so a search reaches the map holder only after kSearchDelayMs without typing. Pressing
 * update hands the map holder's current place to the owner's callback.
 */
#include "presentation/screens/restaurant_settings/update_location.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/components/pill_button.h"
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
    : SurfaceBox(getLightTheme().styles.outlinedPanel, parent)
    , onLocationSelected_(std::move(onLocationSelected))
    , searchTimer_(timer ? std::move(timer) : std::make_unique<kit::QtOneShotTimer>())
    , vendors_(kit::lookup<VendorCubit>(this))
    , map_(kit::lookup<MapCubit>(this)) {
    setObjectName(QStringLiteral("updateLocation"));
    // The content stands inside the line, as under a style sheet's border.
    setContentsMargins(QMargins(1, 1, 1, 1) * surface().borderWidth);
    column_ = new QVBoxLayout(this);
    const AppTheme& theme = getLightTheme();
    // The build calls fill column_ in order, so they set the top-to-bottom layout, and update_ is
    // added last to sit under the place box.
    buildSavedLocation(theme);
    buildSearch(theme);
    buildPlace(theme);
    update_ = new AppElevatedButton(
        [this] {
            // The place is read at the moment of the press rather than when the button is built;
            // with no place nothing is sent, and showMap also disables the button in that case.
            if (const auto& chosen = map_.state().place)
                onLocationSelected_(*chosen);
        },
        AppStrings::restaurantSettingsUpdateLocation(), false, this);
    update_->setObjectName(QStringLiteral("updateLocationButton"));
    column_->addWidget(update_);

    // Only a change in latitude or longitude re-runs showVendor; changes to other vendor fields
    // leave the saved-position button as it is.
    kit::bindBuilder(
        vendors_, this, [this](const VendorState&) { showVendor(); },
        [](const VendorState& previous, const VendorState& next) {
            return previous.vendor.latitude != next.vendor.latitude ||
                   previous.vendor.longitude != next.vendor.longitude;
        });
    // There is no filter here: every map publication repaints the place, the error and the
    // buttons.
    kit::bindBuilder(map_, this, [this](const MapState& state) { showMap(state); });
}

// The saved position, opened in the web map, and the editor's title.
void UpdateLocation::buildSavedLocation(const AppTheme& theme) {
    savedLocation_ =
        new PillButton(theme.styles.tonalAction, AppStrings::restaurantSettingsSavedLocation(), this);
    savedLocation_->setObjectName(QStringLiteral("savedLocationButton"));
    savedLocation_->setIcon(kit::glyphIcon(kit::Glyph::LocationOn, theme.colorScheme.onPrimaryContainer));
    savedLocation_->setMinimumHeight(44);
    connect(savedLocation_, &QAbstractButton::clicked, this, [this] {
        // The coordinates are read at click time, so after a saved move the map opens the new
        // position.
        const Vendor& vendor = vendors_.state().vendor;
        kit::detach(MapUtils::openLocationInMap({vendor.latitude, vendor.longitude}, this));
    });
    column_->addWidget(savedLocation_);

    auto* title = new QLabel(AppStrings::restaurantSettingsUpdateLocation(), this);
    title->setObjectName(QStringLiteral("updateLocationTitle"));
    applyTextStyle(title, theme, theme.textTheme.titleLarge);
    column_->addWidget(title);
}

// The place search, the device's own position and the line that says why neither gave a place.
void UpdateLocation::buildSearch(const AppTheme& theme) {
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("locationSearch"));
    search_->setPlaceholderText(AppStrings::setYourLocation());
    search_->addAction(kit::glyphIcon(kit::Glyph::Search, theme.colorScheme.onSurfaceVariant),
                       QLineEdit::LeadingPosition);
    search_->setMinimumHeight(44);
    // A line edit's frame has no painted form: the theme's scoped sheet draws it.
    search_->setStyleSheet(outlinedFieldSheet(theme));
    // Every keystroke goes through onSearchChanged, which waits before searching.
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

    // Empty at first; only showMap gives it text and shows it.
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("locationError"));
    error_->setWordWrap(true);
    TextStyle error = theme.textTheme.bodyMedium;
    error.color = theme.styles.errorInk;
    applyTextStyle(error_, theme, error);
    column_->addWidget(error_);
}

// The place found: its icon, its address in up to three lines and its coordinates.
void UpdateLocation::buildPlace(const AppTheme& theme) {
    auto* place = new SurfaceBox(theme.styles.quietWell, this);
    place->setObjectName(QStringLiteral("placeBox"));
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
    applyTextStyle(placeCoordinates_, theme, theme.styles.captionNote);
    placeTexts->addWidget(placeCoordinates_);
    placeRow->addLayout(placeTexts, 1);
    column_->addWidget(place);
}

UpdateLocation::~UpdateLocation() {
    // Stopping here keeps a pending search from firing once the editor is gone; the search
    // callback is also guarded through a QPointer.
    searchTimer_->stop();
}

void UpdateLocation::resizeEvent(QResizeEvent* event) {
    SurfaceBox::resizeEvent(event);
    // Margins and gaps follow the window's width: 4 % around, 2 % between rows.
    const int width = window() ? window()->width() : this->width();
    const int margin = std::max(8, width * 4 / 100);
    column_->setContentsMargins(margin, margin, margin, margin);
    column_->setSpacing(std::max(6, width * 2 / 100));
}

void UpdateLocation::onSearchChanged(const QString& text) {
    // Stopping first means only the last keystroke's timer survives: "ab" followed by "abc" within
    // 400 ms searches for "abc" alone.
    searchTimer_->stop();
    const QString query = text.trimmed();
    // A cleared field, or one holding only spaces, cancels the pending search and sends nothing,
    // so the previous result stays shown.
    if (query.isEmpty())
        return;
    QPointer<UpdateLocation> self(this);
    // The query is captured by value, and the holder is looked up again through the guarded
    // pointer when the timer fires, so an editor destroyed in the meantime sends nothing.
    searchTimer_->start(std::chrono::milliseconds(kSearchDelayMs), [self, query] {
        if (self)
            kit::detach(kit::lookup<MapCubit>(self).search(query));
    });
}

void UpdateLocation::showVendor() {
    const Vendor& vendor = vendors_.state().vendor;
    // A zero in either coordinate hides the button, so a position that was never set does not open
    // the map.
    savedLocation_->setVisible(vendor.latitude != 0 && vendor.longitude != 0);
}

void UpdateLocation::showMap(const MapState& state) {
    const AppTheme& theme = getLightTheme();
    const bool loading = state.status == MapStatus::loading;
    useMyLocation_->setEnabled(!loading);
    // An error with no message leaves the line hidden, so it appears only when there is text to
    // show.
    const bool failed = state.status == MapStatus::error && !state.error.isEmpty();
    error_->setVisible(failed);
    error_->setText(failed ? state.error : QString());
    if (state.place) {
        placeIcon_->setPixmap(kit::glyphPixmap(kit::Glyph::LocationOn, 24, theme.colorScheme.primary));
        const QFontMetrics metrics(placeAddress_->font());
        placeAddress_->setText(state.place->address);
        // Caps the height at three lines plus 2 pixels of slack; for example, a line spacing of 20
        // gives 62.
        placeAddress_->setMaximumHeight(metrics.lineSpacing() * 3 + 2);
        applyTextStyle(placeAddress_, theme, theme.styles.plainText);
        // Left to right, so that a right-to-left line keeps the brackets and the order in place.
        placeCoordinates_->setText(leftToRightRun(
            QStringLiteral("(%1, %2)")
                .arg(QString::number(state.place->lat, 'f', 6), QString::number(state.place->lng, 'f', 6))));
        placeCoordinates_->show();
    } else {
        // With no place the box shows a muted searching icon and a hint, and the coordinates line
        // is hidden.
        placeIcon_->setPixmap(kit::glyphPixmap(kit::Glyph::LocationSearching, 24, theme.styles.mutedIcon));
        placeAddress_->setText(AppStrings::locationPermissionGrantedNoLocation());
        applyTextStyle(placeAddress_, theme, theme.styles.quietNote);
        placeCoordinates_->hide();
    }
    // While the map holder is loading, update_ shows its loading state, and it is enabled only
    // when there is a place and no load is running.
    update_->setLoading(loading);
    update_->setEnabled(state.place.has_value() && !loading);
}

} // namespace orvane
