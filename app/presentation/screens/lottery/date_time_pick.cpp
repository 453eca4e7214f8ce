/*
 * Asks for a date and time as two modal steps. pickDateTime first shows a calendar card, then a
 * time card; each comes from pickerCard, which closes its overlay with a value on confirm or an
 * invalid QVariant on cancel. An invalid value, or the context widget being destroyed during a
 * wait, ends the whole pick with nothing.
 */
#include "presentation/screens/lottery/date_time_pick.h"

#include "presentation/components/confirmation_dialog.h"
#include "presentation/resources/app_string.h"
#include "presentation/themes/app_theme.h"

#include <kit/l10n/localization.h>
#include <kit/widgets/modal_overlay.h>

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>

namespace orvane {

namespace {

// Puts body in a dialog card with cancel and confirm; confirm closes it with what value() reads.
QWidget* pickerCard(QWidget* body, std::function<QVariant()> value) {
    // Created without a parent; both button handlers expect the card's parent to be the
    // kit::ModalOverlay once the card is shown.
    auto* card = new QWidget;
    const QColor primary = getLightTheme().colorScheme.primary;
    QHBoxLayout* actions = buildDialogCard(card, QString(), body);
    // An empty title is passed, so the dialog's heading widget is hidden rather than shown blank.
    if (auto* heading = card->findChild<QWidget*>(QStringLiteral("dialogTitle")))
        heading->hide();
    auto* cancel = dialogTextButton(AppStrings::cancel(), primary, card);
    cancel->setObjectName(QStringLiteral("pickerCancelButton"));
    auto* confirm = dialogTextButton(AppStrings::ok(), primary, card);
    confirm->setObjectName(QStringLiteral("pickerConfirmButton"));
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    // Closing with an invalid QVariant is what pickDateTime treats as a cancel.
    QObject::connect(cancel, &QPushButton::clicked, card, [card] {
        if (auto* layer = qobject_cast<kit::ModalOverlay*>(card->parentWidget()))
            layer->close(QVariant());
    });
    // value is called only at confirm time, so the result reflects the picker's current selection.
    QObject::connect(confirm, &QPushButton::clicked, card, [card, value = std::move(value)] {
        if (auto* layer = qobject_cast<kit::ModalOverlay*>(card->parentWidget()))
            layer->close(value());
    });
    return card;
}

kit::ModalOptions pickerOptions() {
    kit::ModalOptions modal;
    // The card is the available width minus 48, clamped to 300..480: a 400 px window gives 352, a
    // 300 px window gives 300, a 700 px window gives 480.
    modal.contentWidth = [](int width) { return qBound(300, width - 48, 480); };
    return modal;
}

} // namespace

// Locale tags use "-" while QLocale expects "_", so a tag such as "fa-AF" becomes "fa_AF".
QLocale uiLocale() {
    QString tag = kit::Localization::instance().locale().tag();
    tag.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QLocale(tag);
}

QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget* context, std::optional<QDateTime> current) {
    // Guards against the context widget being destroyed while a dialog is awaited.
    QPointer<QWidget> alive(context);
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();

    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("lotteryDatePicker"));
    calendar->setLocale(uiLocale());
    calendar->setMinimumDate(today);
    // Days up to and including January 1 of the year after next can be chosen.
    calendar->setMaximumDate(QDate(today.year() + 2, 1, 1));
    calendar->setSelectedDate(current ? current->date() : today);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setGridVisible(false);
    QWidget* dayCard = pickerCard(calendar, [calendar] { return QVariant(calendar->selectedDate()); });
    const QVariant day = co_await kit::showModal(context, dayCard, pickerOptions());
    // An invalid result means the day card was cancelled or dismissed; the time step is skipped.
    if (!alive || !day.isValid())
        co_return std::nullopt;

    auto* clock = new QTimeEdit;
    clock->setObjectName(QStringLiteral("lotteryTimePicker"));
    clock->setDisplayFormat(QStringLiteral("hh:mm"));
    const QTime start = current ? current->time() : now.time();
    // Seconds are dropped from the starting time, so only hour and minute are shown.
    clock->setTime(QTime(start.hour(), start.minute()));
    clock->setMinimumHeight(44);
    clock->setStyleSheet(QStringLiteral("font-size: 22px;"));
    QWidget* timeCard = pickerCard(clock, [clock] { return QVariant(clock->time()); });
    const QVariant time = co_await kit::showModal(context, timeCard, pickerOptions());
    if (!alive || !time.isValid())
        co_return std::nullopt;
    const QTime picked = time.toTime();
    // Seconds are always 0, whatever the time edit held.
    co_return QDateTime(day.toDate(), QTime(picked.hour(), picked.minute(), 0));
}

} // namespace orvane
