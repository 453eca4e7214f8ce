#pragma once

#include "domain/food/discount.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QVBoxLayout;

namespace orvane {

class AppTextField;
class FoodCubit;

// What the discount form gives: a percentage of 1 to 100, the deadline and the active flag.
struct DiscountFormResult {
    qint64 amount = 0;
    QDateTime deadline;
    bool isActive = true;
};

// The amount field's check against the discounts there are: none when valid, else its message.
std::optional<QString> discountAmountError(const QString& text, const QList<Discount>& discounts,
                                           const QString& amountHint);
// The last day the deadline picker offers: 1 January, five years after today's year.
QDate lastDeadlineDay(QDate today);
// The locale's abbreviated weekday, month and day (the skeleton "MMMEd", as ICU's pattern
// generator gives it for the Gregorian calendar that Qt writes) in Qt's pattern letters; Qt has no
// form of its own for it.
QString weekdayMonthDayPattern(const QLocale& locale);
// An ICU date pattern in Qt's letters: weekday, month, day and year fields, literal text quoted.
// Fields Qt cannot write are left out.
QString qtDatePattern(const QString& icuPattern);
// The deadline as the field shows it: that date form and the locale's time of day.
QString deadlineText(const QDateTime& deadline);

// The discount form's fields and their own state: the amount, the deadline that opens the pickers,
// and the active switch. The amount is checked against context's menu holder when it validates.
class DiscountForm : public QWidget {
    Q_OBJECT
public:
    DiscountForm(QWidget* context, const QString& amountLabel, const QString& amountHint,
                 const QString& deadlineLabel, const QString& switchLabel);

    bool validate();
    DiscountFormResult result() const;
    void setDeadline(std::optional<QDateTime> deadline);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAmount(const QString& amountLabel, const QString& amountHint);
    void buildDeadline(const QString& deadlineLabel);
    void buildActive(const QString& switchLabel);
    void syncDeadlineText();
    QCoro::Task<> handlePickDeadline();

    FoodCubit* cubit_;
    QVBoxLayout* column_ = nullptr;
    AppTextField* amount_ = nullptr;
    AppTextField* deadline_ = nullptr;
    QCheckBox* active_ = nullptr;
    QString deadlineLabel_;
    std::optional<QDateTime> chosen_;
    bool picking_ = false;
};

} // namespace orvane
