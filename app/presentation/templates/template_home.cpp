/*
 * Lays out the orders frame as a title bar over two panes: the order list and a side pane whose
 * stacked layout holds the routed navigator and, once needed, the dashboard. arrange decides from
 * the current route path and the width which panes show, what the side stack shows and whether the
 * back button appears. It runs at construction, on each location change, on the window's resizes
 * and on layout-direction changes. The back button pops the router or falls back to "/".
 */
#include "presentation/templates/template_home.h"

#include "presentation/components/bare_tool_button.h"
#include "presentation/components/surface_box.h"
#include "presentation/resources/app_string.h"
#include "presentation/screens/home/screen_home.h"
#include "presentation/screens/order_dashboard/screen_order_dashboard.h"
#include "presentation/themes/app_theme.h"
#include "presentation/utils/responsive.h"

#include <kit/gui/router/router_view.h>
#include <kit/gui/widgets/glyph.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A pane that paints its own colour: a style sheet here would sit above the order list and
// restyle everything under it whenever it is set.
QWidget* filledPane(QWidget* parent, const QColor& colour, const char* name) {
    auto* pane = new SurfaceBox(SurfaceStyle{colour}, parent);
    pane->setObjectName(QLatin1String(name));
    return pane;
}

} // namespace

OrderListSlot::OrderListSlot(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("orderListSlot"));
}

TemplateHome::TemplateHome(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , navigator_(child) {
    setObjectName(QStringLiteral("TemplateHome"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitleBar());
    column->addLayout(buildPanes(), 1);

    if (kit::Router* router = kit::routerOf(parent))
        connect(router, &kit::Router::locationChanged, this, &TemplateHome::arrange);
    // The filter is application-wide, so eventFilter sees every object's events and must pick out
    // the window's resizes itself.
    qApp->installEventFilter(this); // the window's resizes
    arrange();
}

QWidget* TemplateHome::buildTitleBar() {
    const AppTheme& theme = getLightTheme();
    titleBar_ = new QWidget(this);
    titleBar_->setObjectName(QStringLiteral("ordersTitleBar"));
    applySurface(titleBar_, theme.appBar.background);
    auto* bar = new QHBoxLayout(titleBar_);
    bar->setContentsMargins(8, 8, 16, 8);
    back_ = new BareToolButton(titleBar_);
    back_->setObjectName(QStringLiteral("ordersBackButton"));
    back_->setIconSize(QSize(22, 22));
    connect(back_, &QToolButton::clicked, this, &TemplateHome::onBack);
    bar->addWidget(back_);
    title_ = new QLabel(AppStrings::ordersTitle(), titleBar_);
    title_->setObjectName(QStringLiteral("ordersTitle"));
    applyTextStyle(title_, theme, theme.appBar.title);
    title_->setAlignment(theme.appBar.centerTitle ? Qt::AlignCenter : (Qt::AlignLeading | Qt::AlignVCenter));
    bar->addWidget(title_, 1);
    // keeps the title in the middle while the back button shows
    auto* balance = new QWidget(titleBar_);
    balance->setFixedSize(back_->sizeHint());
    bar->addWidget(balance);
    return titleBar_;
}

QHBoxLayout* TemplateHome::buildPanes() {
    const AppTheme& theme = getLightTheme();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    listPane_ = filledPane(this, theme.colorScheme.surface, "ordersListPane");
    auto* listRow = new QHBoxLayout(listPane_);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(0);
    list_ = new ScreenHome(listPane_);
    // The list is created once here and kept; arrange only shows or hides its pane.
    listRow->addWidget(list_, 1);
    // along the list's inner edge; the row turns it to the other side in right-to-left
    edgeLine_ = filledPane(listPane_, theme.styles.hairline, "ordersListEdge");
    edgeLine_->setFixedWidth(1);
    listRow->addWidget(edgeLine_);
    row->addWidget(listPane_, 1);

    sidePane_ = filledPane(this, theme.colorScheme.surface, "ordersSidePane");
    side_ = new QStackedLayout(sidePane_);
    // The navigator is added first, so it is the stack's current widget until arrange chooses
    // otherwise.
    side_->addWidget(navigator_);
    row->addWidget(sidePane_, 1);
    return row;
}

QString TemplateHome::currentPath() const {
    const kit::Router* router = kit::routerOf(this);
    // Only the route's path is used here; without a router the frame lays itself out as at "/".
    return router ? router->current().location.path : QStringLiteral("/");
}

void TemplateHome::arrange() {
    const QString path = currentPath();
    const bool home = path == QLatin1String("/");
    const bool wide = Responsive::isMediumScreen(this);
    // Wide at "/", "/order/12" or "/dashboard" the frame splits; narrow, it never splits, whatever
    // the path.
    split_ = wide &&
             (home || path.contains(QLatin1String("/order/")) || path.contains(QLatin1String("/dashboard")));
    // The dashboard is made lazily the first time a split is needed at "/", then stays in the
    // stack.
    if (split_ && home && !dashboard_) {
        dashboard_ = new ScreenOrderDashboard(sidePane_);
        side_->addWidget(dashboard_);
    }
    // Narrow at "/" the list stands for the routed page (the slot); only its pane shows then.
    const bool listAlone = !split_ && home;
    // Split shows both panes; narrow at "/" shows only the list pane; narrow elsewhere shows only
    // the side pane with the navigator.
    listPane_->setVisible(split_ || listAlone);
    edgeLine_->setVisible(split_);
    sidePane_->setVisible(!listAlone);
    // dashboard_ is non-null whenever split_ and home both hold, since the step above creates it.
    side_->setCurrentWidget(split_ && home ? static_cast<QWidget*>(dashboard_) : navigator_);

    // Wide windows never show the back button because the list stays in view beside the routed
    // page.
    back_->setVisible(!home && !wide);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The arrow is rebuilt on each arrange with the current direction and pixel ratio, so a
    // direction change re-draws it for that direction.
    back_->setIcon(QIcon(kit::directedGlyphPixmap(kit::Glyph::ArrowForward, false,
                                                  rtl ? Qt::RightToLeft : Qt::LeftToRight, 22,
                                                  getLightTheme().appBar.foreground, devicePixelRatioF())));
}

void TemplateHome::onBack() {
    kit::Router* router = kit::routerOf(this);
    if (!router)
        return;
    // A page opened directly, such as "/order/5" with nothing to pop, goes to "/" instead.
    if (router->canPop())
        router->pop();
    else
        router->go(QStringLiteral("/"));
}

bool TemplateHome::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of this widget's own window count; other widgets' resizes pass by.
    if (event->type() == QEvent::Resize && watched == window())
        arrange();
    else if (event->type() == QEvent::LayoutDirectionChange && watched == this)
        arrange();
    // Events are never consumed here; every one continues to its target.
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
