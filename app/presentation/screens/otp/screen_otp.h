#pragma once

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kit {
class OtpBoxes;
struct OtpBoxStyle;
} // namespace kit

namespace orvane {

class AuthCubit;
class PlainLabel;
struct AuthState;

// The one-second tick behind the resend countdown; tests give one they fire by hand.
class OtpTicker {
public:
    virtual ~OtpTicker() = default;
    virtual void start(std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class QtOtpTicker : public OtpTicker {
public:
    void start(std::function<void()> onTick) override;
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    QMetaObject::Connection tick_;
};

// The code step: six boxes for the code sent to the vendor's phone (masked in the subtitle), the
// failure of the last step, and a new code offered after a countdown of 60 seconds.
class ScreenOtp : public QWidget {
    Q_OBJECT
public:
    explicit ScreenOtp(QWidget* parent = nullptr, std::unique_ptr<OtpTicker> ticker = nullptr);
    ~ScreenOtp() override;

    static constexpr int kCountdownSeconds = 60;
    int countdown() const { return countdown_; }
    bool canResend() const { return resend_; }
    kit::OtpBoxes* boxes() const { return boxes_; }

private:
    void _startCountdown();
    void _onTick();
    void _onResendPressed();
    QCoro::Task<> _onOtpCompleted(QString code);
    void _backHandler();
    kit::OtpBoxStyle _pinTheme(const QColor& borderColor) const;

    QVBoxLayout* buildScrollingColumn(QVBoxLayout* page);
    QWidget* buildInfoCard(QWidget* holder);
    QWidget* buildInputCard(QWidget* holder);
    QWidget* buildResendWidgets(QWidget* holder);
    void build(const AuthState& state);
    void buildResendRow();

    AuthCubit& cubit_;
    std::unique_ptr<OtpTicker> ticker_;
    int countdown_ = kCountdownSeconds;
    bool resend_ = false;
    bool loading_ = false;
    QString shownPhone_;
    PlainLabel* subtitle_ = nullptr;
    kit::OtpBoxes* boxes_ = nullptr;
    QWidget* errorHolder_ = nullptr;
    QString shownError_;
    QLabel* resendIn_ = nullptr;
    QPushButton* resendButton_ = nullptr;
};

} // namespace orvane
