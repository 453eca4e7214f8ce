#include "presentation/components/discount/discount_form.h"

#include "presentation/components/app_switch.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

std::optional<QString> discountAmountError(const QString& text, const QList<Discount>& discounts,
                                           const QString& amountHint) {
    const QString trimmed = text.trimmed();
    for (const Discount& discount : discounts)
        if (QString::number(discount.amount) == trimmed)
            return AppStrings::errorDiscountAlreadyExists();
    bool ok = false;
    const int amount = trimmed.toInt(&ok);
    if (!trimmed.isEmpty() && ok && amount >= 1 && amount <= 100)
        return std::nullopt;
    return amountHint;
}

QDate lastDeadlineDay(QDate today) {
    return QDate(today.year() + 5, 1, 1);
}

QString weekdayMonthDayPattern(const QLocale& locale) {
    // From the common locale data (CLDR 42) for the Gregorian calendar: the locale's own entry,
    // else its language's, else the root form. Afghan Dari writes it as English does, Iranian
    // Persian day first.
    static const QHash<QString, QString> forms{
        {QStringLiteral("en"), QStringLiteral("ddd, MMM d")},
        {QStringLiteral("fa_AF"), QStringLiteral("ddd, MMM d")},
        {QStringLiteral("fa"), QStringLiteral("ddd d MMM")},
        {QStringLiteral("ps"), QStringLiteral("ddd, MMM d")},
    };
    const QString name = locale.name(); // "fa_AF"
    const auto own = forms.constFind(name);
    if (own != forms.cend())
        return *own;
    return forms.value(name.section(u'_', 0, 0), QStringLiteral("MMM d, ddd"));
}

QString deadlineText(const QDateTime& deadline) {
    const QLocale locale = uiLocale();
    return locale.toString(deadline.date(), weekdayMonthDayPattern(locale)) + u' ' +
           locale.toString(deadline.time(), QLocale::ShortFormat);
}

DiscountForm::DiscountForm(QWidget* context, const QString& amountLabel, const QString& amountHint,
                           const QString& deadlineLabel, const QString& switchLabel)
    : cubit_(&kit::lookup<FoodCubit>(context)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    buildAmount(amountLabel, amountHint);
    buildDeadline(deadlineLabel);
    buildActive(switchLabel);
}

void DiscountForm::buildAmount(const QString& amountLabel, const QString& amountHint) {
    AppTextField::Params amount;
    amount.hint = amountHint;
    amount.label = amountLabel;
    amount.keyboardType = KeyboardType::number;
    amount.textInputAction = TextInputAction::next;
    QPointer<FoodCubit> cubit(cubit_);
    amount.validator = [cubit, amountHint](const QString& text) {
        return discountAmountError(text, cubit ? cubit->state().discounts : QList<Discount>(), amountHint);
    };
    amount_ = new AppTextField(std::move(amount), this);
    amount_->setObjectName(QStringLiteral("discountAmountField"));
    column_->addWidget(amount_);
}

void DiscountForm::buildDeadline(const QString& deadlineLabel) {
    AppTextField::Params deadline;
    deadline.hint = deadlineLabel;
    deadline.label = deadlineLabel;
    deadline.readOnly = true;
    deadline.suffixIcon = kit::Glyph::DateRange;
    deadline.validator = [deadlineLabel](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return deadlineLabel;
        return std::nullopt;
    };
    deadline_ = new AppTextField(std::move(deadline), this);
    deadline_->setObjectName(QStringLiteral("discountDeadlineField"));
    deadline_->lineEdit()->setCursor(Qt::PointingHandCursor);
    deadline_->lineEdit()->installEventFilter(this);
    column_->addWidget(deadline_);
    deadlineLabel_ = deadlineLabel;
}

void DiscountForm::buildActive(const QString& switchLabel) {
    const AppTheme& theme = getLightTheme();
    auto* activeRow = new QHBoxLayout;
    auto* activeLabel = new QLabel(switchLabel, this);
    activeLabel->setObjectName(QStringLiteral("discountActiveLabel"));
    activeLabel->setWordWrap(true);
    applyTextStyle(activeLabel, theme, theme.styles.largeBody);
    activeRow->addWidget(activeLabel, 1);
    active_ = new AppSwitch(this);
    active_->setObjectName(QStringLiteral("discountActiveSwitch"));
    active_->setAccessibleName(switchLabel);
    active_->setChecked(true);
    activeRow->addWidget(active_, 0, Qt::AlignVCenter);
    column_->addLayout(activeRow);
}

bool DiscountForm::validate() {
    const bool amountValid = amount_->validate();
    const bool deadlineValid = deadline_->validate();
    return amountValid && deadlineValid;
}

DiscountFormResult DiscountForm::result() const {
    return {amount_->text().trimmed().toLongLong(), chosen_.value_or(QDateTime()), active_->isChecked()};
}

void DiscountForm::setDeadline(std::optional<QDateTime> deadline) {
    chosen_ = std::move(deadline);
    syncDeadlineText();
}

bool DiscountForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == deadline_->lineEdit() && event->type() == QEvent::MouseButtonRelease)
        kit::detach(handlePickDeadline());
    // From the keyboard, Space opens the pickers (Enter saves the form).
    if (watched == deadline_->lineEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        kit::detach(handlePickDeadline());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DiscountForm::syncDeadlineText() {
    deadline_->setText(chosen_ ? deadlineText(*chosen_) : QString());
}

QCoro::Task<> DiscountForm::handlePickDeadline() {
    if (picking_)
        co_return;
    picking_ = true;
    QPointer<DiscountForm> self(this);
    const QDate today = QDate::currentDate();
    const DateTimePick pick{deadlineLabel_, AppStrings::selectTime(), today, lastDeadlineDay(today)};
    const std::optional<QDateTime> picked = co_await pickDateTime(this, chosen_, pick);
    if (!self)
        co_return;
    picking_ = false;
    if (picked)
        setDeadline(*picked);
}

} // namespace orvane
