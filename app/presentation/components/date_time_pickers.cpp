#include "presentation/components/date_time_pickers.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/lottery/date_time_pick.h"
#include "presentation/themes/app_theme.h"

#include <kit/widgets/modal_overlay.h>

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

namespace orvane {

namespace {

// Cancel and OK under body; OK closes with what value() gives then.
QCoro::Task<QVariant> showPicker(QWidget* context, const QString& title, QWidget* body,
                                 std::function<QVariant()> value, const char* name) {
    const AppTheme theme = getLightTheme();
    auto* card = new QWidget;
    QHBoxLayout* actions = buildDialogCard(card, title, body);
    card->setObjectName(QLatin1String(name));
    auto* cancel = dialogTextButton(AppStrings::cancel(), theme.colorScheme.primary, card);
    cancel->setObjectName(QStringLiteral("pickerCancel"));
    auto* ok = dialogTextButton(AppStrings::ok(), theme.colorScheme.primary, card);
    ok->setObjectName(QStringLiteral("pickerOk"));
    actions->addWidget(cancel);
    actions->addWidget(ok);
    const auto closeWith = [card](const QVariant& result) { closeModalOf(card, result); };
    QObject::connect(cancel, &QPushButton::clicked, card, [closeWith] { closeWith(QVariant()); });
    QObject::connect(ok, &QPushButton::clicked, card, [closeWith, value] { closeWith(value()); });
    kit::ModalOptions options;
    options.contentWidth = [](int width) { return qBound(0, width - 32, 380); };
    co_return co_await kit::showModal(context, card, options);
}

} // namespace

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QString title, QDate initial, QDate first,
                                                 QDate last) {
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(uiLocale()); // month and day names in the app's language, not the system's
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(qBound(first, initial, last));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QPointer<QCalendarWidget> guard(calendar);
    // Named, never a temporary inside co_await: g++ 12 destroys such a closure twice.
    std::function<QVariant()> value = [guard] {
        return guard ? QVariant(guard->selectedDate()) : QVariant();
    };
    const QVariant picked = co_await showPicker(context, title, calendar, value, "datePicker");
    if (!picked.isValid())
        co_return std::nullopt;
    co_return picked.toDate();
}

QCoro::Task<std::optional<QTime>> showTimePicker(QWidget* context, QTime initial) {
    auto* edit = new QTimeEdit(QTime(initial.hour(), initial.minute()));
    edit->setObjectName(QStringLiteral("timePickerEdit"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setLayoutDirection(Qt::LeftToRight);
    QPointer<QTimeEdit> guard(edit);
    std::function<QVariant()> value = [guard] {
        return guard ? QVariant(QTime(guard->time().hour(), guard->time().minute())) : QVariant();
    };
    const QString title = AppStrings::selectTime();
    const QVariant picked = co_await showPicker(context, title, edit, value, "timePicker");
    if (!picked.isValid())
        co_return std::nullopt;
    co_return picked.toTime();
}

} // namespace orvane
