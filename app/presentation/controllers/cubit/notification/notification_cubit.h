#pragma once

#include "presentation/controllers/cubit/notification/notification_state.h"

#include <kit/core/state/cubit.h>

namespace orvane {

// A holder without operations: its state never changes from the empty one.
class NotificationCubit : public kit::Cubit<NotificationState> {
public:
    explicit NotificationCubit(QObject* parent = nullptr)
        : kit::Cubit<NotificationState>(NotificationState{}, parent) {}
};

} // namespace orvane
