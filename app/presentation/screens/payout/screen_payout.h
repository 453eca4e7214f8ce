#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class QStackedLayout;
class QTimer;
class QVariantAnimation;

namespace orvane {

class AppElevatedButton;
class AppTextField;
class PillButton;
class PlainLabel;
class PayoutCubit;
struct PayoutState;

// The HesabPay wallet that receives the restaurant's payouts, at "/payout": link a number after
// confirming it, see the linked one, unlink it.
class ScreenPayout : public QWidget {
    Q_OBJECT
public:
    explicit ScreenPayout(QWidget* parent = nullptr);

    // The account field's check: none when the text may be sent, else its message.
    static std::optional<QString> _validatePhone(const QString& text);

    QCoro::Task<> _confirmAndConnect();
    QCoro::Task<> _confirmAndDisconnect();

private:
    void buildNotice(QWidget* body, QVBoxLayout* content);
    QWidget* buildNotLinked(QWidget* holder);
    QWidget* buildLinked(QWidget* holder);
    void build(const PayoutState& state);
    void swapLinkIcon(bool busy);

    PayoutCubit& cubit_;
    QStackedLayout* layouts_ = nullptr;
    AppTextField* account_ = nullptr;
    AppElevatedButton* link_ = nullptr;
    PlainLabel* linked_ = nullptr;
    PillButton* unlink_ = nullptr;
    QVariantAnimation* linkSwap_ = nullptr;
    QTimer* linkTurn_ = nullptr;
    int linkAngle_ = 0;
};

} // namespace orvane
