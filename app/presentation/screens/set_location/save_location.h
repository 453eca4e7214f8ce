#pragma once

#include "domain/user/place_info.h"

#include <kit/core/support/one_shot_timer.h>

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AppElevatedButton;
class MapCubit;
struct MapState;

// The vendor's current place from the location holder: the address with a save button once it
// is known, else the way to enable location, and the last failure with a retry while permission
// is missing. A search for the place that goes on longer than kPlaceLimit shows as failed, with
// the retry: a platform that never answers would otherwise keep the page busy for ever.
class SaveLocation : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<void(const PlaceInfo&)>;
    static constexpr std::chrono::seconds kPlaceLimit{20};
    // limit: the clock of the time limit (the event loop's when none is given).
    explicit SaveLocation(OnSave onSave = {}, QWidget* parent = nullptr,
                          std::unique_ptr<kit::OneShotTimer> limit = nullptr);
    ~SaveLocation() override;

private:
    void buildTexts(QVBoxLayout* column);
    void buildButtons(QVBoxLayout* column);
    void build(const MapState& state);
    void followLimit(const MapState& state);
    void askAgain();

    MapCubit& cubit_;
    OnSave onSave_;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* error_ = nullptr;
    AppElevatedButton* save_ = nullptr;
    AppElevatedButton* enable_ = nullptr;
    QPushButton* retry_ = nullptr;
    std::unique_ptr<kit::OneShotTimer> limit_;
    bool timedOut_ = false;
};

} // namespace orvane
