#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kit {

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange&) const = default;
};

// How the picker's card looks.
struct DateRangePickerLook {
    QColor background{Qt::white};
    int radius = 16;
    QColor headingInk{0, 0, 0, 153};
    int headingSize = 14; // logical pixels
    QColor rangeInk{Qt::black};
    int rangeSize = 22;
    QColor rangeFill{0xE0, 0xE0, 0xE0}; // the picked days
    QColor actionInk{Qt::black};
    QColor actionDisabledInk{0, 0, 0, 77};
    QColor actionHover{0, 0, 0, 15};
    int actionSize = 15;
};

struct DateRangePickerOptions {
    QDate firstDate;
    QDate lastDate;
    DateRange initialRange;
    QString helpText; // the heading
    QString cancelLabel;
    QString confirmLabel;
    DateRangePickerLook look;
};

// The picker's card: a month calendar in which a first tap picks the start and a second one, not
// before it, the end. Confirming needs both.
class DateRangePicker : public QWidget {
    Q_OBJECT
public:
    explicit DateRangePicker(const DateRangePickerOptions& options, QWidget* parent = nullptr);

    const DateRangePickerOptions& options() const { return options_; }
    QDate start() const { return start_; }
    QDate end() const { return end_; }
    // As a tap on the day does.
    void pick(QDate day);
    QCalendarWidget* calendar() const { return calendar_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildCalendar(QVBoxLayout* column);
    void buildActions(QVBoxLayout* column);
    void refresh();

    DateRangePickerOptions options_;
    QDate start_;
    QDate end_;
    QCalendarWidget* calendar_;
    QLabel* rangeText_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

// Opens the picker as a modal layer over context's window; the confirmed range, or nothing when it
// was cancelled or dismissed.
QCoro::Task<std::optional<DateRange>> showDateRangePicker(QWidget* context, DateRangePickerOptions options);

} // namespace kit
