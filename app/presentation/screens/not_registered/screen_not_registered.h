#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QPushButton;

namespace orvane {

// The page of "/not-registered": the account is not a registered vendor. Its one button wipes the
// stored sign-in, signs out and asks the platform to close the app.
class ScreenNotRegistered : public QWidget {
    Q_OBJECT
public:
    explicit ScreenNotRegistered(QWidget* parent = nullptr);

private:
    QCoro::Task<> onClose();
    static QCoro::Task<> _invokeSignOut();

    QPushButton* button_;
    bool running_ = false; // one wipe at a time
};

} // namespace orvane
