#include "kit/gui/widgets/date_range_picker.h"

#include "kit/gui/widgets/modal_overlay.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace kit {

namespace {
const QColor kInk{0x00, 0x00, 0x00};
const QColor kRangeFill{0xE0, 0xE0, 0xE0};
} // namespace

DateRangePicker::DateRangePicker(const DateRangePickerOptions& options, QWidget* parent)
    : QWidget(parent)
    , options_(options)
    , start_(options.initialRange.start)
    , end_(options.initialRange.end) {
    setObjectName(QStringLiteral("dateRangePicker"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dateRangePicker { background: white; border-radius: 16px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 8);
    column->setSpacing(12);
    auto* heading = new QLabel(options.helpText, this);
    heading->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0, 0, 0, 0.6);"));
    column->addWidget(heading);
    rangeText_ = new QLabel(this);
    rangeText_->setObjectName(QStringLiteral("rangeText"));
    rangeText_->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: black;"));
    column->addWidget(rangeText_);
    calendar_ = new QCalendarWidget(this);
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setMinimumDate(options.firstDate);
    calendar_->setMaximumDate(options.lastDate);
    if (start_.isValid())
        calendar_->setSelectedDate(start_);
    column->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::clicked, this, &DateRangePicker::pick);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new QPushButton(options.cancelLabel, this);
    confirm_ = new QPushButton(options.confirmLabel, this);
    for (QPushButton* button : {cancel_, confirm_}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            QStringLiteral("QPushButton { font-size: 15px; font-weight: 600; padding: 12px 18px;"
                           " border: none; background: transparent; color: black; min-height: 24px; }"
                           "QPushButton:disabled { color: rgba(0, 0, 0, 0.3); }"
                           "QPushButton:hover { background: rgba(0, 0, 0, 0.06); }"));
        actions->addWidget(button);
    }
    column->addLayout(actions);
    auto closeWith = [this](const QVariant& value) {
        if (auto* layer = qobject_cast<ModalOverlay*>(parentWidget()))
            layer->close(value);
    };
    connect(cancel_, &QPushButton::clicked, this, [closeWith] { closeWith(QVariant()); });
    connect(confirm_, &QPushButton::clicked, this, [this, closeWith] {
        if (start_.isValid() && end_.isValid())
            closeWith(QVariantList{start_, end_});
    });
    refresh();
}

void DateRangePicker::pick(QDate day) {
    if (!day.isValid() || day < options_.firstDate || day > options_.lastDate)
        return;
    if (!start_.isValid() || end_.isValid() || day < start_) {
        start_ = day;
        end_ = QDate();
    } else {
        end_ = day;
    }
    refresh();
}

void DateRangePicker::refresh() {
    calendar_->setDateTextFormat(QDate(), QTextCharFormat()); // clears every marked day
    if (start_.isValid()) {
        QTextCharFormat inRange;
        inRange.setBackground(kRangeFill);
        inRange.setForeground(kInk);
        const QDate last = end_.isValid() ? end_ : start_;
        // Marks at most the days the calendar can show.
        for (QDate d = qMax(start_, options_.firstDate); d <= last && d <= options_.lastDate;
             d = d.addDays(1))
            calendar_->setDateTextFormat(d, inRange);
    }
    const QLocale locale;
    const auto text = [&](QDate d) {
        return d.isValid() ? locale.toString(d, QLocale::ShortFormat) : QString(u'…');
    };
    rangeText_->setText(text(start_) + QStringLiteral(" – ") + text(end_));
    confirm_->setEnabled(start_.isValid() && end_.isValid());
}

QCoro::Task<std::optional<DateRange>> showDateRangePicker(QWidget* context, DateRangePickerOptions options) {
    auto* picker = new DateRangePicker(options);
    ModalOptions modal;
    modal.contentWidth = [](int width) { return qBound(300, width - 48, 420); };
    const QVariant result = co_await showModal(context, picker, modal);
    if (!result.isValid())
        co_return std::nullopt;
    const QVariantList dates = result.toList();
    co_return DateRange{dates.value(0).toDate(), dates.value(1).toDate()};
}

} // namespace kit
