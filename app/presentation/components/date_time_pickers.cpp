/*
 * Shows modal date and time pickers on the app's light theme and chains them into one
 * date-and-time choice. Both pickers go through showPicker, which wraps a body widget in a dialog
 * card with Cancel and OK and awaits the toolkit's modal layer. OK closes the modal with the
 * body's current value as a QVariant, and Cancel closes it with an invalid one. Each picker reads
 * its widget through a QPointer, so a widget already deleted gives an invalid value rather than a
 * read of freed memory. pickDateTime awaits the date picker, then the time picker, and stops as
 * soon as either is cancelled or the context widget is gone.
 */
#include "presentation/components/date_time_pickers.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/core/l10n/localization.h>
#include <kit/gui/widgets/modal_overlay.h>

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

#include <functional>

namespace orvane {

namespace {

// Cancel and OK under body; OK closes with what value() gives then.
QCoro::Task<QVariant> showPicker(QWidget* context, const QString& title, QWidget* body,
                                 std::function<QVariant()> value, const PickerNames& names) {
    const QColor primary = getLightTheme().colorScheme.primary;
    auto* card = new QWidget;
    QHBoxLayout* actions = buildDialogCard(card, title, body);
    // The title label is found by the object name buildDialogCard gives it. An empty title hides
    // that label instead of leaving a blank heading row.
    if (title.isEmpty())
        card->findChild<QWidget*>(QStringLiteral("dialogTitle"))->hide();
    auto* cancel = dialogTextButton(AppStrings::cancel(), primary, card);
    cancel->setObjectName(names.cancel);
    auto* ok = dialogTextButton(AppStrings::ok(), primary, card);
    ok->setObjectName(names.confirm);
    actions->addWidget(cancel);
    actions->addWidget(ok);
    // Both buttons close the card's modal through this one lambda. An invalid QVariant is how
    // callers tell a cancel from a pick, so value() must return a valid one for a real choice.
    const auto closeWith = [card](const QVariant& result) { closeModalOf(card, result); };
    QObject::connect(cancel, &QPushButton::clicked, card, [closeWith] { closeWith(QVariant()); });
    QObject::connect(ok, &QPushButton::clicked, card, [closeWith, value] { closeWith(value()); });
    kit::ModalOptions options;
    // Room for the day names of the longer languages, within a narrow window.
    options.contentWidth = [](int width) { return qBound(qMin(300, width), width - 48, 480); };
    // With the width rule above, a 400 px window gives 352, a 250 px window gives all 250 because
    // the floor is capped at the width, and a 1000 px window gives 480. The awaited result is the
    // QVariant passed to closeModalOf.
    co_return co_await kit::showModal(context, card, options);
}

} // namespace

QLocale uiLocale() {
    QString tag = kit::Localization::instance().locale().tag();
    // Hyphens in the app's language tag become underscores before QLocale parses it, so en-US
    // becomes en_US.
    tag.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QLocale(tag);
}

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QString title, QDate initial, QDate first,
                                                 QDate last, PickerNames names) {
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(names.calendar);
    calendar->setLocale(uiLocale());
    calendar->setDateRange(first, last);
    // The initial day is clamped into the range: an initial day before first opens on first, and
    // one after last opens on last.
    calendar->setSelectedDate(qBound(first, initial, last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    // The modal layer may delete the calendar along with the card before value() runs. The
    // QPointer turns that case into an invalid value, which is read as a cancel.
    QPointer<QCalendarWidget> guard(calendar);
    // Named, never a temporary inside co_await: g++ 12 destroys such a closure twice.
    std::function<QVariant()> value = [guard] {
        return guard ? QVariant(guard->selectedDate()) : QVariant();
    };
    const QVariant picked = co_await showPicker(context, title, calendar, value, names);
    // An invalid value means Cancel was pressed or the calendar was already gone.
    if (!picked.isValid())
        co_return std::nullopt;
    co_return picked.toDate();
}

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget* context, QString title, QTime initial,
                                                 PickerNames names) {
    // The seconds and milliseconds of initial are dropped, so the edit starts on a whole minute.
    auto* edit = new QTimeEdit(QTime(initial.hour(), initial.minute()));
    edit->setObjectName(names.clock);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setLayoutDirection(Qt::LeftToRight); // hours before minutes in every language
    edit->setMinimumHeight(44);
    const AppTheme& theme = getLightTheme();
    applyTextStyle(edit, theme, theme.styles.clockText);
    QPointer<QTimeEdit> guard(edit);
    // The time is cut to hour and minute again, so a picked 09:30 comes back with seconds and
    // milliseconds at 0.
    std::function<QVariant()> value = [guard] {
        return guard ? QVariant(QTime(guard->time().hour(), guard->time().minute())) : QVariant();
    };
    const QVariant picked = co_await showPicker(context, title, edit, value, names);
    if (!picked.isValid())
        co_return std::nullopt;
    co_return picked.toTime();
}

QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, std::optional<QDateTime> current,
                                                   DateTimePick pick) {
    // The context widget can be deleted while either picker is awaited. alive is checked after
    // each await, so the time picker is never opened on a widget that is gone.
    QPointer<QWidget> alive(context);
    // Named first: g++ 12 miscompiles a conditional expression inside a co_await expression.
    const QDateTime start = current.value_or(QDateTime::currentDateTime());
    const QDate startDay = start.date();
    const QTime startTime = start.time();
    const std::optional<QDate> day =
        co_await showDatePicker(context, pick.dateTitle, startDay, pick.first, pick.last, pick.names);
    if (!alive || !day)
        co_return std::nullopt;
    const std::optional<QTime> time = co_await showTimePicker(context, pick.timeTitle, startTime, pick.names);
    if (!alive || !time)
        co_return std::nullopt;
    // Joins the picked day with the picked time, for example the chosen day at 14:05:00, in local
    // time.
    co_return QDateTime(*day, *time);
}

} // namespace orvane
