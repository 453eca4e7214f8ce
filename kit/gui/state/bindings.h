#pragma once

#include "kit/core/state/cubit.h"

#include <functional>
#include <type_traits>

namespace kit {

template <typename S> using StateCondition = std::function<bool(const S& previous, const S& next)>;

// Reacts to every later publication for which listenWhen(previous, next) holds (every one without
// a condition); not called for the state current at binding time. The binding ends with the view.
template <typename S>
QMetaObject::Connection bindListener(Cubit<S>& cubit, QObject* view,
                                     std::type_identity_t<std::function<void(const S&)>> listener,
                                     std::type_identity_t<StateCondition<S>> listenWhen = {}) {
    return cubit.listen(view, [listener = std::move(listener),
                               listenWhen = std::move(listenWhen)](const S& previous, const S& next) {
        if (!listenWhen || listenWhen(previous, next))
            listener(next);
    });
}

// Builds the view from the current state now, and again for every publication for which
// buildWhen(previous, next) holds (every one without a condition). The binding ends with the view.
template <typename S>
QMetaObject::Connection bindBuilder(Cubit<S>& cubit, QObject* view,
                                    std::type_identity_t<std::function<void(const S&)>> build,
                                    std::type_identity_t<StateCondition<S>> buildWhen = {}) {
    build(cubit.state());
    return bindListener(cubit, view, std::move(build), std::move(buildWhen));
}

} // namespace kit
