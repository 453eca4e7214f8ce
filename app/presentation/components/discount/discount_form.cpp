/*
 * Builds the discount form widget: an amount field checked against the FoodCubit's current
 * discounts, a read-only deadline field that opens the date and time pickers, and an active
 * switch. It also turns ICU's best weekday-month-day pattern into Qt pattern letters, cached per
 * locale name, so the deadline text follows the locale. A dialog constructs the form, calls
 * validate() on save, and reads result() only after validate() has passed.
 */
#include "presentation/components/discount/discount_form.h"

#include "presentation/components/app_switch.h"
#include "presentation/components/app_text_field.h"
#include "presentation/components/date_time_pickers.h"
#include "presentation/controllers/cubit/food/food_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/support/detach.h>
#include <kit/gui/lookup/lookup.h>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace orvane {

// The duplicate check runs before the range check, so an amount already in use reports the exists
// message even though it is in range. Example: " 20 " trims to "20"; with a discount of 20 it
// gives that message, otherwise toInt gives 20, within 1 to 100, so nullopt. Text such as "0",
// "150", "abc" or "" falls through to amountHint.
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

// Only the year of today counts: any day in year Y gives 1 January of Y + 5.
QDate lastDeadlineDay(QDate today) {
    return QDate(today.year() + 5, 1, 1);
}

namespace {

// Literal text of a Qt pattern: a quote doubled, and quoted where it holds a letter (Qt reads some
// letters as fields).
QString quotedLiteral(QString text) {
    // Only ASCII letters count, since those are the letters Qt can read as fields; a literal such
    // as "г." stays unquoted while " at " becomes "' at '".
    const bool letters =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128 && c.isLetter(); });
    // Doubling comes before wrapping, so a quote inside a quoted run still reads as one quote.
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return letters ? u'\'' + text + u'\'' : text;
}

// The Qt field for a run of one ICU pattern letter; empty for one that Qt has no field for.
QString qtField(QChar letter, qsizetype count) {
    // Runs of other lengths take the nearest form. "EEEEE" gives "ddd", "MMM" and "MMMMM" give
    // "MMM", any "d" run past one gives "dd", and a single "y" gives "yyyy". Letters such as era
    // or day period give nothing and are dropped.
    switch (letter.unicode()) {
    case 'E':
        return count == 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
    case 'c':
    case 'e': // stand-alone and local weekdays; one or two letters are a weekday's number
        return count < 3 ? QString() : count == 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
    case 'M':
    case 'L': // stand-alone month: Qt has one month name form in patterns
        return count == 1   ? QStringLiteral("M")
               : count == 2 ? QStringLiteral("MM")
               : count == 4 ? QStringLiteral("MMMM")
                            : QStringLiteral("MMM");
    case 'd':
        return count == 1 ? QStringLiteral("d") : QStringLiteral("dd");
    case 'y':
    case 'Y':
    case 'u':
        return count == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    default:
        return QString();
    }
}

// Gives an empty string when ICU fails, which the caller replaces with its fallback pattern.
QString bestIcuPattern(const QLocale& locale, const char16_t* skeleton) {
    // Qt writes Gregorian dates, with Gregorian month names; the locale's own calendar (the solar
    // one in Afghanistan) orders its fields otherwise.
    const QByteArray id = locale.name().toLatin1() + "@calendar=gregorian";
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(id.constData()), status));
    if (U_FAILURE(status) || !generator)
        return QString();
    const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return QString();
    // ICU's text is UTF-16, the same width as QChar, so its buffer is read as QChar directly.
    return QString(reinterpret_cast<const QChar*>(best.getBuffer()), best.length());
}

} // namespace

// Letter runs are turned into Qt fields, and the literal text between them is collected and
// written quoted before each field. Example: "EEE, MMM d" gives "ddd", the literal ", ", "MMM",
// the literal " " and "d", which together make "ddd, MMM d".
QString qtDatePattern(const QString& icuPattern) {
    QString out;
    QString literal;
    const auto flush = [&] {
        out += quotedLiteral(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < icuPattern.size();) {
        const QChar c = icuPattern.at(i);
        if (c == u'\'') {
            // '' is a quote; 'text' is literal, with '' inside for a quote.
            if (i + 1 < icuPattern.size() && icuPattern.at(i + 1) == u'\'') {
                literal += c;
                i += 2;
                continue;
            }
            // A quote that is never closed takes the rest of the pattern as literal text.
            for (++i; i < icuPattern.size(); ++i) {
                if (icuPattern.at(i) != u'\'') {
                    literal += icuPattern.at(i);
                } else if (i + 1 < icuPattern.size() && icuPattern.at(i + 1) == u'\'') {
                    literal += u'\'';
                    ++i;
                } else {
                    break;
                }
            }
            // Steps past the closing quote.
            ++i;
            continue;
        }
        // Non-ASCII letters, digits and punctuation all stay literal.
        if (c.unicode() < 128 && c.isLetter()) {
            qsizetype end = i;
            while (end < icuPattern.size() && icuPattern.at(end) == c)
                ++end;
            // When a field is dropped, no flush happens, so the literals on both sides of it join
            // into one run.
            const QString field = qtField(c, end - i);
            if (!field.isEmpty()) {
                flush();
                out += field;
            }
            i = end;
            continue;
        }
        literal += c;
        ++i;
    }
    flush();
    return out;
}

QString weekdayMonthDayPattern(const QLocale& locale) {
    // Keyed by locale name, so the generator is built only on the first call for each locale.
    static QHash<QString, QString> known; // the generator takes a while to build
    const QString name = locale.name();
    const auto found = known.constFind(name);
    if (found != known.cend())
        return *found;
    QString pattern = bestIcuPattern(locale, u"MMMEd");
    if (pattern.isEmpty())
        pattern = QStringLiteral("MMM d, EEE"); // the root locale's form
    // insert returns an iterator to the stored value, which is both cached and returned.
    return *known.insert(name, qtDatePattern(pattern));
}

QString deadlineText(const QDateTime& deadline) {
    const QLocale locale = uiLocale();
    return locale.toString(deadline.date(), weekdayMonthDayPattern(locale)) + u' ' +
           locale.toString(deadline.time(), QLocale::ShortFormat);
}

// The build steps add their rows to column_ in this order, top to bottom.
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
    // If the cubit is destroyed, the validator checks against an empty list, so only the 1 to 100
    // range applies.
    QPointer<FoodCubit> cubit(cubit_);
    amount.validator = [cubit, amountHint](const QString& text) {
        // The discounts are read at every validation, so the duplicate check sees the cubit's
        // state at the moment of saving, not at construction.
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
    deadline.suffixIcon = kit::Glyph::Event;
    // An empty field reports the field's own label as its message.
    deadline.validator = [deadlineLabel](const QString& text) -> std::optional<QString> {
        if (text.isEmpty())
            return deadlineLabel;
        return std::nullopt;
    };
    deadline_ = new AppTextField(std::move(deadline), this);
    deadline_->setObjectName(QStringLiteral("discountDeadlineField"));
    deadline_->lineEdit()->setCursor(Qt::PointingHandCursor);
    // Clicks and Space on the edit go to eventFilter, which opens the pickers.
    deadline_->lineEdit()->installEventFilter(this);
    // The event icon is a button of its own over the edit: a tap on it opens the pickers too.
    for (QAction* icon : deadline_->lineEdit()->actions())
        connect(icon, &QAction::triggered, this, [this] { kit::detach(handlePickDeadline()); });
    column_->addWidget(deadline_);
    // Kept for the picker's title in handlePickDeadline.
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
    // Starts checked, matching DiscountFormResult's default isActive.
    active_->setChecked(true);
    activeRow->addWidget(active_, 0, Qt::AlignVCenter);
    column_->addLayout(activeRow);
}

bool DiscountForm::validate() {
    // Both fields are validated before the results are combined, so each shows its message at
    // once; a && between the calls would skip the deadline when the amount fails.
    const bool amountValid = amount_->validate();
    const bool deadlineValid = deadline_->validate();
    return amountValid && deadlineValid;
}

DiscountFormResult DiscountForm::result() const {
    // Assumes validate() has passed; with no deadline chosen, the deadline is an invalid
    // QDateTime.
    return {amount_->text().trimmed().toLongLong(), chosen_.value_or(QDateTime()), active_->isChecked()};
}

void DiscountForm::setDeadline(std::optional<QDateTime> deadline) {
    chosen_ = std::move(deadline);
    syncDeadlineText();
}

bool DiscountForm::eventFilter(QObject* watched, QEvent* event) {
    // The release is not consumed, so it still reaches the edit through the base filter.
    if (watched == deadline_->lineEdit() && event->type() == QEvent::MouseButtonRelease)
        kit::detach(handlePickDeadline());
    // From the keyboard, Space opens the pickers (Enter saves the form).
    if (watched == deadline_->lineEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        kit::detach(handlePickDeadline());
        // Space is consumed so the edit never receives it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DiscountForm::syncDeadlineText() {
    deadline_->setText(chosen_ ? deadlineText(*chosen_) : QString());
}

QCoro::Task<> DiscountForm::handlePickDeadline() {
    // Taps or Space presses that come while a picker is open are ignored.
    if (picking_)
        co_return;
    picking_ = true;
    // The form can be deleted while the picker is awaited, for example when the dialog closes;
    // self then turns null and no member is touched.
    QPointer<DiscountForm> self(this);
    const QDate today = QDate::currentDate();
    const DateTimePick pick{deadlineLabel_, AppStrings::selectTime(), today, lastDeadlineDay(today)};
    // The current deadline seeds the pickers.
    const std::optional<QDateTime> picked = co_await pickDateTime(this, chosen_, pick);
    if (!self)
        co_return;
    picking_ = false;
    // A cancelled pick leaves the earlier deadline and its text as they were.
    if (picked)
        setDeadline(*picked);
}

} // namespace orvane
