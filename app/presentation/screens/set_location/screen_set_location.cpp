/*
 * Puts the location form under a title bar, centred and at most 599 pixels wide, and turns its
 * save into the account registration. The place goes into the auth holder, completeProfile is
 * awaited with the current language code, and the code page is then pushed.
 */
#include "presentation/screens/set_location/screen_set_location.h"

#include "presentation/components/title_bar.h"
#include "presentation/controllers/cubit/auth/auth_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/set_location/save_location.h"

#include <kit/core/l10n/localization.h>
#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/navigator.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

ScreenSetLocation::ScreenSetLocation(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ScreenSetLocation"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        new TitleBar({.title = AppStrings::setYourLocation(), .back = TitleBar::Back::whenPushed}, this));
    auto* centre = new QHBoxLayout;
    centre->setContentsMargins(24, 24, 24, 24);
    // The save runs detached; onSave itself ignores repeat presses while a save is running.
    save_ = new SaveLocation([this](const PlaceInfo& place) { kit::detach(onSave(place)); }, this);
    save_->setMaximumWidth(599);
    centre->addWidget(save_, 0, Qt::AlignVCenter);
    column->addLayout(centre, 1);
}

QCoro::Task<> ScreenSetLocation::onSave(PlaceInfo place) {
    // One registration at a time: a second press while it is sent does nothing.
    if (saving_)
        co_return;
    saving_ = true;
    QPointer<ScreenSetLocation> self(this);
    AuthCubit& cubit = kit::lookup<AuthCubit>(this);
    cubit.setLocation(place);
    // The whole registration is awaited here, so the page stays in place until it returns.
    co_await cubit.completeProfile(kit::Localization::instance().locale().languageCode);
    // The page may have been destroyed during the await; in that case neither the flag nor the
    // navigator is touched.
    if (!self)
        co_return;
    saving_ = false;
    kit::Navigator::of(this).push(QStringLiteral("/otp"));
}

} // namespace orvane
