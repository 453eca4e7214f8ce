#pragma once

#include "kit/core/support/phone_number.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kit {

// A phone-number input: a country button (flag tile and dial code in a pill) and the national number.
// It is always laid out left to right.
class PhoneInput : public QWidget {
    Q_OBJECT
public:
    explicit PhoneInput(const QString& initialDialCode = QStringLiteral("+93"), QWidget* parent = nullptr);

    PhoneNumber number() const;
    const PhoneCountry& country() const { return country_; }
    void setCountry(const PhoneCountry& country);
    void setNationalNumber(const QString& number);
    void setHint(const QString& hint);
    QLineEdit* edit() const { return edit_; }
    QToolButton* countryButton() const { return countryButton_; }

    // The flag tile of a country, height high: its flag, or its ISO code in a small framed tile when
    // there is no flag to paint.
    static QPixmap flagTile(const QString& isoCode, int height);

signals:
    void numberChanged(const kit::PhoneNumber& number);
    void submitted(const kit::PhoneNumber& number);
    void editingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shapeCountryButton();
    void chooseCountry();
    void showCountry();

    PhoneCountry country_;
    QToolButton* countryButton_;
    QLineEdit* edit_;
    int pillRadius_ = 0;
};

} // namespace kit
