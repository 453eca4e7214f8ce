/*
 * Shows the map holder's place on the new-account location page and offers to save it, or offers
 * to enable location when no place is known. Every map publication runs build, which first updates
 * the time limit and then sets the icon, the address, the error line and which buttons show.
 * followLimit starts the one-shot limit when the holder goes busy and clears it when the holder
 * stops. When the limit fires, timedOut_ makes build treat the search as failed. askAgain is
 * shared by the enable and retry buttons: it clears the timeout and asks for permission again.
 */
#include "presentation/screens/set_location/save_location.h"

#include "presentation/components/app_elevated_button.h"
#include "presentation/components/plain_label.h"
#include "presentation/controllers/cubit/map/map_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/outside_text.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/one_shot_timer.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/state/bindings.h>
#include <kit/gui/widgets/glyph.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

SaveLocation::SaveLocation(OnSave onSave, QWidget* parent, std::unique_ptr<kit::OneShotTimer> limit)
    : QWidget(parent)
    , cubit_(kit::lookup<MapCubit>(this))
    , onSave_(std::move(onSave))
    , limit_(limit ? std::move(limit) : std::make_unique<kit::QtOneShotTimer>()) {
    setObjectName(QStringLiteral("SaveLocation"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(16);
    buildTexts(column);
    buildButtons(column);
    // build runs on every publication, so the time limit follows each change of status.
    kit::bindBuilder(cubit_, this, [this](const MapState& state) { build(state); });
}

SaveLocation::~SaveLocation() = default;

void SaveLocation::buildTexts(QVBoxLayout* column) {
    const AppTheme& theme = getLightTheme();
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("locationIcon"));
    icon_->setAlignment(Qt::AlignCenter);
    column->addWidget(icon_);
    text_ = new PlainLabel(this); // the geocoder's address breaks a long word rather than widening the page
    text_->setObjectName(QStringLiteral("locationText"));
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    text_->setFont(theme.font(theme.textTheme.titleMedium));
    column->addWidget(text_);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("locationError"));
    // Plain text, so an error message is never read as markup.
    error_->setTextFormat(Qt::PlainText);
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    applyTextStyle(error_, theme, theme.styles.errorLine);
    column->addWidget(error_);
}

void SaveLocation::buildButtons(QVBoxLayout* column) {
    save_ = new AppElevatedButton(
        [this] {
            // Saves only with both a callback and a known place; without a callback, build also
            // keeps the button hidden.
            if (onSave_ && cubit_.state().place)
                onSave_(*cubit_.state().place);
        },
        AppStrings::saveLocation(), false, this);
    save_->setObjectName(QStringLiteral("saveLocationButton"));
    column->addWidget(save_);
    enable_ = new AppElevatedButton([this] { askAgain(); }, AppStrings::enableLocation(), false, this);
    enable_->setObjectName(QStringLiteral("enableLocationButton"));
    column->addWidget(enable_);
    retry_ = new QPushButton(AppStrings::retryLocationAccess(), this);
    retry_->setObjectName(QStringLiteral("retryLocationButton"));
    retry_->setProperty(kStyleProperty, QStringLiteral("text"));
    retry_->setCursor(Qt::PointingHandCursor);
    connect(retry_, &QPushButton::clicked, this, [this] { askAgain(); });
    column->addWidget(retry_, 0, Qt::AlignHCenter);
}

void SaveLocation::askAgain() {
    // Clearing timedOut_ and stopping the clock before the request lets followLimit start a fresh
    // limit once the holder is busy again.
    timedOut_ = false;
    limit_->stop();
    kit::detach(cubit_.requestLocationPermission());
    // A holder still busy with the earlier search publishes nothing new: the page waits again.
    build(cubit_.state());
}

// The time limit runs while the holder is busy; a late answer still shows when it comes.
void SaveLocation::followLimit(const MapState& state) {
    // Any status other than loading ends the limit. For example, an error after 5 seconds stops
    // the clock, and the error shows in the normal way.
    if (state.status != MapStatus::loading) {
        limit_->stop();
        timedOut_ = false;
    } else if (!timedOut_ && !limit_->isActive()) {
        limit_->start(kPlaceLimit, [this] {
            // No publication arrives when the limit expires, so the page rebuilds itself from the
            // current state.
            timedOut_ = true;
            build(cubit_.state());
        });
    }
}

void SaveLocation::build(const MapState& state) {
    followLimit(state);
    const AppTheme& theme = getLightTheme();
    // Placed needs both permission and a place; a place held without permission shows as not
    // placed.
    const bool placed = state.permissionGranted && state.place.has_value();
    const QColor disabled = theme.palette().color(QPalette::Disabled, QPalette::WindowText);
    icon_->setPixmap(kit::glyphPixmap(placed ? kit::Glyph::LocationOn : kit::Glyph::LocationOff, 64,
                                      placed ? theme.colorScheme.primary : disabled));
    if (placed)
        text_->setText(outsideText(state.place->address));
    else if (state.permissionGranted)
        text_->setText(AppStrings::locationPermissionGrantedNoLocation());
    else
        text_->setText(AppStrings::locationPermissionNotGranted());
    // A timeout's text takes precedence over the holder's own error; an empty error keeps the line
    // hidden even on failure.
    const bool failed = state.status == MapStatus::error || timedOut_;
    const QString error = timedOut_ ? AppStrings::errorLocationRequestFailed() : state.error;
    error_->setText(error);
    error_->setVisible(failed && !error.isEmpty());
    // Once the limit has passed, the spinners stop even though the holder still reports loading.
    const bool loading = state.status == MapStatus::loading && !timedOut_;
    save_->setVisible(placed && onSave_);
    enable_->setVisible(!placed);
    save_->setLoading(loading);
    enable_->setLoading(loading);
    // Retry shows only on failure, and only when permission is missing or the limit has passed.
    retry_->setVisible(failed && (!state.permissionGranted || timedOut_));
}

} // namespace orvane
