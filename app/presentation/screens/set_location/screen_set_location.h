#pragma once

#include "domain/user/place_info.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace orvane {

class SaveLocation;

// The location page of a new account ("/set_location"): saving the place sends the registration,
// after which the code step follows.
class ScreenSetLocation : public QWidget {
    Q_OBJECT
public:
    explicit ScreenSetLocation(QWidget* parent = nullptr);
    SaveLocation* saveLocation() const { return save_; }

private:
    QCoro::Task<> onSave(PlaceInfo place);

    SaveLocation* save_ = nullptr;
    bool saving_ = false;
};

} // namespace orvane
