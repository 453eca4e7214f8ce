/*
 * Two helpers shared by the lottery screens: one attaches a LottaryCubit to a screen, the other
 * shows a text-only snack bar.
 */
#include "presentation/screens/lottery/lottery_screen_parts.h"

#include "applications/repositories/repo_lottary.h"
#include "presentation/controllers/cubit/lottary/lottary_cubit.h"

#include <kit/gui/lookup/lookup.h>
#include <kit/gui/widgets/snack_bar.h>

namespace orvane {

LottaryCubit& provideOwnLottaryCubit(QWidget* screen) {
    // The factory receives the host widget and looks up the repository from there; the holder is
    // then fetched back from the screen and returned.
    kit::provide<LottaryCubit>(
        screen, [](QWidget* host) { return std::make_unique<LottaryCubit>(kit::lookup<RepoLottary>(host)); });
    return kit::lookup<LottaryCubit>(screen);
}

void showPlainSnackBar(QWidget* context, const QString& text) {
    // When no messenger is found for the context, nothing is shown.
    if (kit::ScaffoldMessenger* messenger = kit::ScaffoldMessenger::of(context))
        messenger->showSnackBar(kit::SnackBar::plain(text));
}

} // namespace orvane
