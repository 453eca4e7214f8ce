/*
 * Frames the main pages with a side bar on medium screens or a bottom bar otherwise, hiding both
 * while the order state asks to register. layoutBars re-runs on every order state change, window
 * resize and show. Alt+Left, the Back key and the mouse's back button all reach _handleBack. It
 * pops the router, returns to "/", or at "/" needs a second press within kExitWindow before
 * leaving.
 */
#include "presentation/templates/template_main.h"

#include "presentation/controllers/cubit/order/order_cubit.h"
#include "presentation/resources/app_string.h"
#include "presentation/templates/app_main_bottom_nav_bar.h"
#include "presentation/templates/app_sidebar.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/responsive.h"

#include <kit/core/support/system_chrome.h>
#include <kit/gui/lookup/lookup.h>
#include <kit/gui/router/router_view.h>
#include <kit/gui/widgets/toast.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A hairline between a bar and the page.
QWidget* edgeLine(QWidget* parent, const char* name, Qt::Orientation along) {
    auto* line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    applySurface(line, getLightTheme().styles.hairline);
    if (along == Qt::Vertical) {
        line->setFixedWidth(1);
        line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        line->setFixedHeight(1);
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    return line;
}

} // namespace

TemplateMain::TemplateMain(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , orders_(kit::lookup<OrderCubit>(this))
    , controller_(new kit::SideBarController(0, this)) {
    setObjectName(QStringLiteral("TemplateMain"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sideBar_ = new AppSidebar(controller_, this);
    row->addWidget(sideBar_);
    sideBarEdge_ = edgeLine(this, "sideBarEdge", Qt::Vertical);
    row->addWidget(sideBarEdge_);
    // The routed page takes all the room the side bar and its edge leave.
    row->addWidget(child, 1);
    column->addLayout(row, 1);
    bottomBarEdge_ = edgeLine(this, "bottomBarEdge", Qt::Horizontal);
    column->addWidget(bottomBarEdge_);
    bottomBar_ = new AppMainBottomNavBar(this);
    column->addWidget(bottomBar_);

    // The desktop's back request; Escape stays with the dialogs.
    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}) {
        auto* shortcut = new QShortcut(keys, this);
        // The shortcuts fire only while focus is inside this frame.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &TemplateMain::_handleBack);
    }
    // The window's resizes, and the mouse's back button wherever in the frame it is pressed.
    qApp->installEventFilter(this);

    // Any order state change re-runs layoutBars, whichever field changed.
    orders_.listen(this, [this](const OrderState&, const OrderState&) { layoutBars(); });
    layoutBars();
}

void TemplateMain::layoutBars() {
    const bool register_ = orders_.state().needToRegister;
    const bool medium = Responsive::isMediumScreen(this);
    sideBar_->setVisible(!register_ && medium);
    // isVisibleTo reads visibility relative to this frame, so each edge follows its bar even while
    // the frame itself is hidden.
    sideBarEdge_->setVisible(sideBar_->isVisibleTo(this));
    bottomBar_->setVisible(!register_ && !medium);
    bottomBarEdge_->setVisible(bottomBar_->isVisibleTo(this));
}

void TemplateMain::_handleBack() {
    kit::Router* router = kit::routerOf(this);
    if (!router)
        return;
    if (router->canPop()) {
        router->pop();
        return;
    }
    // With nothing to pop, a location such as "/settings" returns to "/" before any exit prompt.
    if (router->location() != QLatin1String("/")) {
        router->go(QStringLiteral("/"));
        return;
    }
    const auto now = clock_();
    // A second press within kExitWindow of the first leaves; a later one starts over with a new
    // time and toast.
    if (lastBackPress_ && now - *lastBackPress_ <= kExitWindow) {
        kit::SystemNavigator::pop(); // the recorded time stays
        return;
    }
    // The first press at "/" records its time and only shows the prompt.
    lastBackPress_ = now;
    const AppTheme& theme = getLightTheme();
    kit::ToastStyle style;
    style.background = theme.colorScheme.surface;
    style.foreground = theme.colorScheme.onSurface;
    style.border = theme.styles.hairline; // white on a white page
    style.icon = kit::Glyph::Info;
    style.atBottom = true;
    kit::Toast::show(this, AppStrings::pressBackAgainToExit(), style);
}

bool TemplateMain::eventFilter(QObject* watched, QEvent* event) {
    // Every event passes here: the window's resizes as well as the presses inside the frame.
    if (event->type() == QEvent::Resize && watched == window()) {
        layoutBars();
    } else if (event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
        auto* target = qobject_cast<QWidget*>(watched);
        // Only presses on this frame or its descendants while it is visible are handled; returning
        // true keeps the press from reaching that widget.
        if (target && (target == this || isAncestorOf(target)) && isVisible()) {
            _handleBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TemplateMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Re-checks which bar shows each time the frame is shown, besides on state changes and
    // resizes.
    layoutBars();
}

} // namespace orvane
