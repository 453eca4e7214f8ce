/*
 * Keeps the menu's foods as a one-column list model and caches pictures by image address, shared
 * by every row with that address. requestPicture adds a loading entry before it starts a detached
 * fetch, so repeat requests for the address do nothing. When the fetch ends, pictureArrived stores
 * the phase and a size-limited image and emits dataChanged for each row showing that address.
 * data() builds every role from the food at the row, and reads the picture roles from the cache.
 * setFoods resets the model only for a different list, and the cache outlives resets.
 */
#include "presentation/screens/food_menu/food_list_model.h"

#include "presentation/components/app_image.h"
#include "presentation/resources/app_string.h"
#include "presentation/utils/extensions/formatting.h"
#include "presentation/utils/outside_text.h"

#include <kit/core/support/detach.h>
#include <kit/core/support/network_image.h>

#include <QDebug>
#include <QPointer>

namespace orvane {

namespace {

// The model is checked after the await because done reaches it through a raw pointer; once the
// model is gone, the result is dropped.
QCoro::Task<> fetchPicture(QPointer<FoodListModel> model, QString address,
                           std::function<void(const kit::NetworkImageResult&)> done) {
    const kit::NetworkImageResult result = co_await kit::NetworkImageCache::instance().load(QUrl(address));
    if (model)
        done(result);
}

QString imageOf(const Food& food) {
    return food.image.value_or(QString());
}

} // namespace

FoodListModel::FoodListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void FoodListModel::setFoods(const QList<Food>& foods) {
    // An equal list skips the reset, so views keep their current item and scroll position.
    if (foods == foods_)
        return;
    beginResetModel();
    foods_ = foods;
    endResetModel();
}

// Linear search where the first match wins, so with duplicate ids the lowest row is returned.
int FoodListModel::rowOf(qint64 id) const {
    for (int row = 0; row < foods_.size(); ++row)
        if (foods_.at(row).id == id)
            return row;
    return -1;
}

FoodListModel::PicturePhase FoodListModel::picturePhase(int row) const {
    // Phases come from the address: an unusable address gives fallback, no cache entry gives
    // loading (also before any request), and otherwise the stored phase is used.
    const QString address = imageOf(foods_.at(row));
    if (!AppImage::isValidUrl(address))
        return PicturePhase::fallback;
    const auto found = pictures_.constFind(address);
    return found == pictures_.cend() ? PicturePhase::loading : found->phase;
}

void FoodListModel::requestPicture(int row) {
    if (row < 0 || row >= foods_.size())
        return;
    const QString address = imageOf(foods_.at(row));
    // A failed entry also stays in pictures_, so a failed picture is not fetched again while the
    // model lives.
    if (!AppImage::isValidUrl(address) || pictures_.contains(address))
        return;
    // The loading entry goes in before the fetch starts, which marks the address as in flight for
    // later calls.
    pictures_.insert(address, Picture{});
    kit::detach(fetchPicture(
        QPointer<FoodListModel>(this), address, [this, address](const kit::NetworkImageResult& result) {
            if (result.ok()) {
                pictureArrived(address, PicturePhase::loaded, result.image);
                return;
            }
            // A missing picture is an ordinary answer; anything else is worth a line.
            if (!result.missing())
                qWarning().noquote()
                    << QStringLiteral("Failed to load image: %1, error: %2").arg(address, result.errorText);
            pictureArrived(address, PicturePhase::failed, QImage());
        }));
}

void FoodListModel::pictureArrived(const QString& address, PicturePhase phase, const QImage& image) {
    // Several rows may share an address, so one entry serves them all.
    Picture& picture = pictures_[address];
    picture.phase = phase;
    // A photo kept at full size would cost megabytes per card; the card never draws it larger.
    picture.image =
        image.width() > kPictureLimit.width() || image.height() > kPictureLimit.height()
            ? image.scaled(kPictureLimit, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
            : image;
    // Each matching row gets its own dataChanged naming only the two picture roles, so views
    // refresh just those rows' pictures.
    for (int row = 0; row < foods_.size(); ++row) {
        if (imageOf(foods_.at(row)) == address) {
            const QModelIndex at = index(row);
            emit dataChanged(at, at, {PicturePhaseRole, PictureRole});
        }
    }
}

int FoodListModel::rowCount(const QModelIndex& parent) const {
    // Only the root has rows; any valid parent has none, as a flat list needs.
    return parent.isValid() ? 0 : int(foods_.size());
}

QVariant FoodListModel::data(const QModelIndex& index, int role) const {
    // An invalid or stale index yields an empty variant instead of reading past the list.
    if (!index.isValid() || index.row() >= foods_.size())
        return {};
    const Food& food = foods_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return outsideText(food.name);
    case Qt::ToolTipRole:
        return plainToolTip(food.name);
    case Qt::AccessibleTextRole: {
        // Spoken text joins name, availability, discount and prices with ", ", e.g. a 15 discount
        // adds "15% " followed by the off text.
        QStringList parts{food.name, food.isAvailable ? AppStrings::foodCardAvailable()
                                                      : AppStrings::foodCardUnavailable()};
        if (food.discount)
            parts << QString::number(*food.discount) + QStringLiteral("% ") +
                         AppStrings::foodCardDiscountOff();
        // Reuses the PricesRole branch, so the spoken prices are the same texts the card shows.
        parts << data(index, PricesRole).toStringList();
        return parts.join(QStringLiteral(", "));
    }
    case FoodRole:
        return QVariant::fromValue(food);
    case FoodIdRole:
        return food.id;
    case AvailableRole:
        return food.isAvailable;
    case DiscountRole:
        return food.discount ? QVariant(*food.discount) : QVariant();
    case PricesRole: {
        QStringList prices;
        for (double price : food.prices)
            prices << Formatting::toAfghaniString(price);
        return prices;
    }
    case ImageUrlRole:
        return imageOf(food);
    case PicturePhaseRole:
        return int(picturePhase(index.row()));
    case PictureRole: {
        const auto found = pictures_.constFind(imageOf(food));
        // No entry, or a null image while loading or after a failure, gives an empty variant.
        return found == pictures_.cend() || found->image.isNull() ? QVariant() : QVariant(found->image);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> FoodListModel::roleNames() const {
    // Starts from the base names so the standard roles keep theirs.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(FoodRole, "food");
    names.insert(FoodIdRole, "foodId");
    names.insert(AvailableRole, "available");
    names.insert(DiscountRole, "discount");
    names.insert(PricesRole, "prices");
    names.insert(ImageUrlRole, "imageUrl");
    names.insert(PicturePhaseRole, "picturePhase");
    names.insert(PictureRole, "picture");
    return names;
}

} // namespace orvane
