#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace orvane {

// An error line above a raised submit button that is busy (small spinner, disabled) while loading.
class SubmitSection : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onSubmit;
        QString label;
        bool isLoading = false;
        QString errorText;
    };
    explicit SubmitSection(Params params, QWidget* parent = nullptr);
    QAbstractButton* button() const { return button_; }
    // The button of the section shown in holder (a rebuilt one replaces the old), or null.
    static QAbstractButton* shownButtonIn(const QWidget* holder);

private:
    QAbstractButton* button_;
};

} // namespace orvane
