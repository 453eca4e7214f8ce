#pragma once

#include "domain/food/food.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QList>

namespace orvane {

// The foods the menu shows, one row each, with the pictures the cards draw. A picture is fetched
// the first time a card asks for it and kept, scaled to the card, for as long as the model lives.
class FoodListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        FoodRole = Qt::UserRole + 1, // the whole Food
        FoodIdRole,
        AvailableRole,
        DiscountRole, // the percentage, or none
        PricesRole,   // the prices as money texts, in order
        ImageUrlRole,
        PicturePhaseRole, // a PicturePhase
        PictureRole,      // the loaded picture, or none
    };
    enum class PicturePhase { fallback, loading, loaded, failed };

    explicit FoodListModel(QObject* parent = nullptr);

    // Shows foods; nothing happens when they are the ones shown.
    void setFoods(const QList<Food>& foods);
    const QList<Food>& foods() const { return foods_; }
    const Food& food(int row) const { return foods_.at(row); }
    // The row of the food with id, or -1.
    int rowOf(qint64 id) const;

    // Starts fetching the row's picture unless it is fetched, fetching or unusable.
    void requestPicture(int row);
    PicturePhase picturePhase(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Largest picture kept, in device pixels: a card's picture box at twice its size.
    static constexpr QSize kPictureLimit{800, 450};

private:
    struct Picture {
        PicturePhase phase = PicturePhase::loading;
        QImage image;
    };
    void pictureArrived(const QString& address, PicturePhase phase, const QImage& image);

    QList<Food> foods_;
    QHash<QString, Picture> pictures_; // by address
};

} // namespace orvane
