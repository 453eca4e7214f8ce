#pragma once

#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace kit {
class SideBarController;
}

namespace orvane {

class AppMainBottomNavBar;
class AppSidebar;
class OrderCubit;

// The frame around every signed-in page: the page beside the side bar on windows from 950 wide,
// above the bottom bar on narrower ones, and neither while the restaurant still has to register.
// It takes the page's back request (Alt+Left, the mouse's back button).
class TemplateMain : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // child: the frame's navigator, holding the routed page.
    explicit TemplateMain(QWidget* child, QWidget* parent = nullptr);

    // One back request: pop, the exit hint, closing the app, or going home.
    void _handleBack();
    // Where the time of a back press comes from (tests step it).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    kit::SideBarController* sideBarController() const { return controller_; }
    AppSidebar* sideBar() const { return sideBar_; }
    AppMainBottomNavBar* bottomBar() const { return bottomBar_; }

    // A second back press this soon after the hint closes the app.
    static constexpr std::chrono::milliseconds kExitWindow{2000};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutBars();

    OrderCubit& orders_;
    kit::SideBarController* controller_;
    AppSidebar* sideBar_;
    AppMainBottomNavBar* bottomBar_;
    QWidget* sideBarEdge_;
    QWidget* bottomBarEdge_;
    Clock clock_ = [] { return std::chrono::steady_clock::now(); };
    std::optional<std::chrono::steady_clock::time_point> lastBackPress_;
};

} // namespace orvane
