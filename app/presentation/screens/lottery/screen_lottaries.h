#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLayout;

namespace orvane {

class LottaryCubit;
struct Lottary;
struct LottaryState;

// The restaurant's lotteries at "/restaurant/lottery": their cards, deleting those not running,
// and the way to create one. It has a lottery holder of its own, made with it and gone with it.
class ScreenLottaries : public QWidget {
    Q_OBJECT
public:
    explicit ScreenLottaries(QWidget* parent = nullptr);

    LottaryCubit& cubit() const { return cubit_; }
    // The width every card of the wrap takes in the available width.
    static int cardWidth(int availableWidth);
    // Asks first, and deletes only when the vendor confirms.
    QCoro::Task<> confirmAndDelete(Lottary lottary);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLayout* buildHeader();
    void build(const LottaryState& state);
    void showMessages(const LottaryState& state);
    void openCreate();
    void layoutCards();

    LottaryCubit& cubit_;
    QWidget* body_ = nullptr;
    QWidget* cards_ = nullptr;
    bool reloadOnReturn_ = false;
};

} // namespace orvane
