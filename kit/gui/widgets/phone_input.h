#pragma once

#include "kit/core/support/phone_number.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kit {

// How the phone input looks: the country pill, the country list's panel and the tile of a
// country without a flag to paint.
struct PhoneInputLook {
    QColor pillFill{Qt::white};
    QColor pillLine{0xE0, 0xE0, 0xE0};
    QColor panelFill{Qt::white};
    int panelRadius = 16;
    QColor tileFill{0xF5, 0xF5, 0xF5};
    QColor tileInk{Qt::black};
    QColor tileLine{0xBD, 0xBD, 0xBD};
    QColor flagLine{0, 0, 0, 40}; // a faint frame keeps a white band apart from the white pill
};

// A phone-number input: a country button (flag tile and dial code in a pill) and the national number.
// It is always laid out left to right.
class PhoneInput : public QWidget {
    Q_OBJECT
public:
    explicit PhoneInput(const QString& initialDialCode = QStringLiteral("+93"), QWidget* parent = nullptr);

    const PhoneInputLook& look() const { return look_; }
    void setLook(const PhoneInputLook& look);

    PhoneNumber number() const;
    const PhoneCountry& country() const { return country_; }
    void setCountry(const PhoneCountry& country);
    void setNationalNumber(const QString& number);
    void setHint(const QString& hint);
    QLineEdit* edit() const { return edit_; }
    QToolButton* countryButton() const { return countryButton_; }

    // The flag tile of a country, height high: its flag, or its ISO code in a small framed tile when
    // there is no flag to paint.
    static QPixmap flagTile(const QString& isoCode, int height, const PhoneInputLook& look = {});

signals:
    void numberChanged(const kit::PhoneNumber& number);
    void submitted(const kit::PhoneNumber& number);
    void editingFinished();

private:
    void chooseCountry();
    void showCountry();

    PhoneInputLook look_;
    PhoneCountry country_;
    QToolButton* countryButton_;
    QLineEdit* edit_;
};

} // namespace kit
