#pragma once

#include "domain/user/place_info.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AppElevatedButton;
class MapCubit;
struct MapState;

// The vendor's current place from the location holder: the address with a save button once it
// is known, else the way to enable location, and the last failure with a retry while permission
// is missing.
class SaveLocation : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<void(const PlaceInfo&)>;
    explicit SaveLocation(OnSave onSave = {}, QWidget* parent = nullptr);

private:
    void buildTexts(QVBoxLayout* column);
    void buildButtons(QVBoxLayout* column);
    void build(const MapState& state);

    MapCubit& cubit_;
    OnSave onSave_;
    QLabel* icon_ = nullptr;
    QLabel* text_ = nullptr;
    QLabel* error_ = nullptr;
    AppElevatedButton* save_ = nullptr;
    AppElevatedButton* enable_ = nullptr;
    QPushButton* retry_ = nullptr;
};

} // namespace orvane
