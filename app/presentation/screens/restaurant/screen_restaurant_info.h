#pragma once

#include "presentation/controllers/cubit/vendor/vendor_state.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace orvane {

class VendorCubit;

// The overview tab of the restaurant section ("/restaurant"): the profile that the frame loaded,
// read only, in three cards (basic information, financial details, delivery settings).
class ScreenRestaurantInfo : public QWidget {
    Q_OBJECT
public:
    explicit ScreenRestaurantInfo(QWidget* parent = nullptr);

    // One row of a card: label and value; a flagged row shows both in red.
    struct Row {
        QString label;
        QString value;
        bool flagged = false;
        bool operator==(const Row&) const = default;
    };
    struct Card {
        QString title;
        QList<Row> rows;
        bool operator==(const Card&) const = default;
    };
    // The three cards for a profile, in order.
    static QList<Card> cardsFor(const Vendor& vendor);
    // The reward percentage: its shortest decimal form (5 shows as 5.0) and "%".
    static QString rewardText(double percentage);

private:
    void build(const VendorState& state);

    VendorCubit& cubit_;
    QVBoxLayout* column_ = nullptr;
    std::optional<QList<Card>> shown_;
};

} // namespace orvane
