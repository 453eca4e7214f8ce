/*
 * Builds a calendar card for picking a date range and shows it in a modal overlay. The constructor
 * lays out the heading, calendar and actions, then calls refresh. Each calendar click goes to
 * pick, which updates start_ and end_ and calls refresh to re-mark the days, rewrite the range
 * label and enable confirm only when both ends are set. The buttons close the enclosing
 * ModalOverlay with nothing or [start, end], and showDateRangePicker turns that into an optional
 * DateRange.
 */
#include "kit/gui/widgets/date_range_picker.h"

#include "kit/gui/widgets/modal_overlay.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace kit {

namespace {

QFont sizedFont(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Sets WindowText, the role a QLabel draws its text with.
void setInk(QWidget* widget, const QColor& ink) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ink);
    widget->setPalette(palette);
}

// A flat text button of the picker's row of actions, drawn from its look.
class ActionButton : public QPushButton {
public:
    ActionButton(const QString& text, const DateRangePickerLook& look, QWidget* parent)
        : QPushButton(text, parent)
        , look_(look) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        // Hover tracking makes the button repaint as the mouse enters and leaves, so the hover
        // fill appears and clears.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(labelFont());
        // Example: a 60 px label with a font 18 px high gives 96 by 48, since the height is at
        // least 24 plus padding.
        return {metrics.size(Qt::TextSingleLine, text()).width() + 2 * kPadX,
                qMax(metrics.height(), kMinLabelHeight) + 2 * kPadY};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (isEnabled() && underMouse())
            painter.fillRect(rect(), look_.actionHover);
        painter.setFont(labelFont());
        painter.setPen(isEnabled() ? look_.actionInk : look_.actionDisabledInk);
        painter.drawText(rect().adjusted(kPadX, kPadY, -kPadX, -kPadY), Qt::AlignCenter, text());
    }
    void changeEvent(QEvent* event) override {
        // The ink depends on the enabled state, so a change forces a repaint.
        if (event->type() == QEvent::EnabledChange)
            update();
        QPushButton::changeEvent(event);
    }

private:
    static constexpr int kPadX = 18;
    static constexpr int kPadY = 12;
    static constexpr int kMinLabelHeight = 24; // as the app's other buttons keep
    QFont labelFont() const { return sizedFont(font(), look_.actionSize, QFont::DemiBold); }

    DateRangePickerLook look_;
};

} // namespace

DateRangePicker::DateRangePicker(const DateRangePickerOptions& options, QWidget* parent)
    : QWidget(parent)
    , options_(options)
    , start_(options.initialRange.start)
    , end_(options.initialRange.end) {
    setObjectName(QStringLiteral("dateRangePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 8);
    column->setSpacing(12);
    buildHeader(column);
    buildCalendar(column);
    buildActions(column);
    refresh();
}

void DateRangePicker::buildHeader(QVBoxLayout* column) {
    const DateRangePickerLook& look = options_.look;
    auto* heading = new QLabel(options_.helpText, this);
    heading->setFont(sizedFont(font(), look.headingSize, QFont::Normal));
    setInk(heading, look.headingInk);
    column->addWidget(heading);
    rangeText_ = new QLabel(this);
    rangeText_->setObjectName(QStringLiteral("rangeText"));
    rangeText_->setFont(sizedFont(font(), look.rangeSize, QFont::Bold));
    setInk(rangeText_, look.rangeInk);
    column->addWidget(rangeText_);
}

void DateRangePicker::buildCalendar(QVBoxLayout* column) {
    calendar_ = new QCalendarWidget(this);
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setMinimumDate(options_.firstDate);
    calendar_->setMaximumDate(options_.lastDate);
    // Opens the calendar on the start's month when a start is set.
    if (start_.isValid())
        calendar_->setSelectedDate(start_);
    column->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::clicked, this, &DateRangePicker::pick);
}

void DateRangePicker::buildActions(QVBoxLayout* column) {
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new ActionButton(options_.cancelLabel, options_.look, this);
    confirm_ = new ActionButton(options_.confirmLabel, options_.look, this);
    actions->addWidget(cancel_);
    actions->addWidget(confirm_);
    column->addLayout(actions);
    auto closeWith = [this](const QVariant& value) {
        // Closes only when the picker sits directly in a ModalOverlay; otherwise the buttons do
        // nothing.
        if (auto* layer = qobject_cast<ModalOverlay*>(parentWidget()))
            layer->close(value);
    };
    // The invalid QVariant is what showDateRangePicker reads as cancelled.
    connect(cancel_, &QPushButton::clicked, this, [closeWith] { closeWith(QVariant()); });
    connect(confirm_, &QPushButton::clicked, this, [this, closeWith] {
        // Guarded as well as disabled, so a missing end never closes the picker.
        if (start_.isValid() && end_.isValid())
            closeWith(QVariantList{start_, end_});
    });
}

void DateRangePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), options_.look.radius, options_.look.radius);
    painter.fillPath(ground, options_.look.background);
}

void DateRangePicker::pick(QDate day) {
    if (!day.isValid() || day < options_.firstDate || day > options_.lastDate)
        return;
    // Example: tap 10 sets the start; tap 15 sets the end; tap 20 starts over with no end. Tapping
    // 5 before any end moves the start, and tapping the start again gives a one-day range.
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
        inRange.setBackground(options_.look.rangeFill);
        inRange.setForeground(options_.look.rangeInk);
        // With only a start, just that day is marked.
        const QDate last = end_.isValid() ? end_ : start_;
        // Marks at most the days the calendar can show.
        for (QDate d = qMax(start_, options_.firstDate); d <= last && d <= options_.lastDate;
             d = d.addDays(1))
            calendar_->setDateTextFormat(d, inRange);
    }
    const QLocale locale;
    const auto text = [&](QDate d) {
        // A missing end shows as an ellipsis.
        return d.isValid() ? locale.toString(d, QLocale::ShortFormat) : QString(u'…');
    };
    rangeText_->setText(text(start_) + QStringLiteral(" – ") + text(end_));
    confirm_->setEnabled(start_.isValid() && end_.isValid());
}

QCoro::Task<std::optional<DateRange>> showDateRangePicker(QWidget* context, DateRangePickerOptions options) {
    auto* picker = new DateRangePicker(options);
    ModalOptions modal;
    // The card is the window width minus 48, kept between 300 and 420: 400 gives 352, 1000 gives
    // 420.
    modal.contentWidth = [](int width) { return qBound(300, width - 48, 420); };
    const QVariant result = co_await showModal(context, picker, modal);
    // An invalid result means cancel or dismissal.
    if (!result.isValid())
        co_return std::nullopt;
    const QVariantList dates = result.toList();
    co_return DateRange{dates.value(0).toDate(), dates.value(1).toDate()};
}

} // namespace kit
