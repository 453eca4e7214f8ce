#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvane {

// The typed price: Persian digits read as ASCII, then a finite decimal number (none otherwise).
std::optional<double> readTypedPrice(const QString& text);
// A price on a chip and in the dialog's field: exactly two decimals, in ASCII digits.
QString priceText(double price);
// The list with value appended (no index) or put at index, sorted ascending.
QList<double> withPrice(QList<double> prices, std::optional<qsizetype> index, double value);

// Asks for one price (a new one, or a change of the price editing shows); nothing when cancelled or
// dismissed. An unreadable text keeps it open with an error toast.
QCoro::Task<std::optional<double>> showPriceDialog(QWidget* context, std::optional<double> initial,
                                                   bool editing);

// The food form's prices: a chip per price (tap to change, mark to remove) and the add button. It
// owns the list; every change replaces it and redraws only this card.
class FoodPricingCard : public QWidget {
    Q_OBJECT
public:
    explicit FoodPricingCard(QWidget* parent = nullptr);

    const QList<double>& prices() const { return prices_; }
    void setPrices(QList<double> prices);

    // Adds a price (no index) or changes the one at index, through the price dialog.
    QCoro::Task<> editPrice(std::optional<qsizetype> index = std::nullopt,
                            std::optional<double> initial = std::nullopt);
    void removePrice(qsizetype index);

signals:
    void pricesChanged();

private:
    void rebuildChips();

    QList<double> prices_;
    QWidget* chips_ = nullptr;
};

} // namespace orvane
