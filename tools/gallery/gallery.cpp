/*
 * Drives the app through a scripted journey and takes a screenshot of each screen at every
 * requested window width. The screenshots go into a folder named after the language. It first
 * covers the signed-out screens, then types the fixture's one-time code and covers the signed-in
 * pages and the dialogs they open. Each Shot records its file, route name, stem and width.
 * Problems such as timeouts, blank images, the router's error page or missing buttons are gathered
 * in faults_ and do not stop the run. Finally every page route in the router's table must have at
 * least one shot at each width.
 */
#include "gallery.h"

#include "support/widget_support.h"

#include <kit/core/router/route_table.h>
#include <kit/gui/router/router_view.h>

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSet>
#include <QtTest>

#include <functional>

namespace gallery {

namespace {

// Upper bound for a page to show its ready widget and stop every spinner, and for signing in to
// land on the order list.
constexpr int kLoadMs = 20000;
// Upper bound, used once for a dialog to appear and once for it to close.
constexpr int kDialogMs = 10000;
constexpr int kAccountMs = 3000;
// A chart's series animation: drawn twice alike this far apart, it has finished.
constexpr int kStillStepMs = 250;
// With 250 ms steps, waitStill gives up after about five seconds, leaving the picture as it is.
constexpr int kStillRounds = 20;

// The fixture's one-time code for the demo vendor.
QString demoOtpCode() {
    // Reads the fixture file named by the environment variable; if it cannot be opened the code is
    // empty and signIn types nothing.
    QFile file(qEnvironmentVariable("ORVANE_FAKE_FIXTURE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("otp_code")).toString();
}

bool shown(const QWidget* widget) {
    // A widget that is visible but fully covered or clipped has an empty visible region and counts
    // as not shown.
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// A progress circle still turning, or a busy bar running, somewhere on the screen.
bool stillLoading(const QWidget* window) {
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!shown(widget))
            continue;
        // Matched by class name, so any subclass of the spinner also counts.
        if (widget->inherits("kit::Spinner"))
            return true;
        // A bar whose minimum equals its maximum is Qt's busy indicator, with no known progress.
        if (auto* bar = qobject_cast<const QProgressBar*>(widget); bar && bar->minimum() == bar->maximum())
            return true;
    }
    return false;
}

// Walks the route tree depth first and keeps only routes of page kind, so layout or grouping
// routes need no picture.
void collectPageNames(const std::vector<kit::RouteSpec>& routes, QStringList& names) {
    for (const kit::RouteSpec& route : routes) {
        if (route.kind == kit::RouteSpec::Kind::page)
            names << route.name;
        collectPageNames(route.children, names);
    }
}

// Brings a widget inside a scrolled page into view, as a vendor would scroll to it.
void scrollTo(QWidget* widget) {
    // Scrolls only the nearest enclosing scroll area, keeping 40 pixels of margin above and below
    // the widget.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(widget, 0, 40);
            break;
        }
    testsupport::settleViews();
}

} // namespace

Gallery::Gallery(QString language, QList<int> widths, QString outDir)
    : language_(std::move(language))
    , widths_(std::move(widths))
    , outDir_(std::move(outDir)) {}

QString Gallery::languageDir() const {
    return QDir(outDir_).filePath(language_);
}

QSize Gallery::windowSize(int width) {
    // Wide windows are 800 tall and narrow ones 900, so 1280 gives 1280 by 800 and 600 gives 600
    // by 900.
    return {width, width >= 900 ? 800 : 900};
}

bool Gallery::isBlank(const QImage& image) {
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return true;
    // Samples every second pixel in both directions and counts each colour; the most frequent
    // colour is taken as the background.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); x += 2)
            ++counts[line[x]];
    }
    qint64 total = 0;
    qint64 most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        total += it.value();
        most = std::max(most, it.value());
    }
    // Less than one pixel in five hundred off the background: nothing worth the name was drawn.
    return (total - most) * 500 < total;
}

// Returns false only when no width was given or the journey failed to start; every later problem
// ends up in faults_, and the run still returns true.
bool Gallery::run(QString* error) {
    if (widths_.isEmpty()) {
        *error = QStringLiteral("no width asked for");
        return false;
    }
    QDir().mkpath(languageDir());
    e2e::JourneyStart how;
    how.language = language_;
    how.signedIn = false;
    // The journey starts signed out at the first width; later steps resize the window for each
    // width in turn.
    how.size = windowSize(widths_.first());
    width_ = widths_.first();
    if (!journey_.start(how, error))
        return false;
    signedOutPages();
    if (!signIn()) {
        faults_ << QStringLiteral("signing in with the one-time code did not reach the order list");
        // Even without signing in, the route check still runs, so every signed-in page is reported
        // as lacking a picture.
        checkEveryRouteDrawn();
        return true;
    }
    signedInPages();
    checkEveryRouteDrawn();
    return true;
}

kit::Router* Gallery::router() const {
    // While the root view swaps after signing in, the old router view may linger hidden.
    for (kit::RouterView* view : journey_.window()->findChildren<kit::RouterView*>())
        if (view->isVisible())
            return &view->router();
    return nullptr;
}

void Gallery::resizeTo(int width) {
    width_ = width;
    journey_.window()->resize(windowSize(width));
    testsupport::settleViews();
}

// With an empty ready name only the spinners and busy bars are waited for; the views are settled
// whether or not the wait succeeded.
bool Gallery::waitReady(const QString& ready, const QString& what) {
    QWidget* window = journey_.window();
    // A list drawn by an item view is ready once it lists something.
    const auto shown = [&] {
        QWidget* widget = journey_.visible(ready);
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        // An item view with no model, or with no rows under its root, keeps the wait going.
        return widget && (!view || (view->model() && view->model()->rowCount(view->rootIndex()) > 0));
    };
    const bool ok =
        QTest::qWaitFor([&] { return (ready.isEmpty() || shown()) && !stillLoading(window); }, kLoadMs);
    testsupport::settleViews();
    if (!ok)
        faults_ << QStringLiteral("%1 at %2: never finished loading%3")
                       .arg(what)
                       .arg(width_)
                       .arg(ready.isEmpty() ? QString() : QStringLiteral(" (no %1)").arg(ready));
    return ok;
}

bool Gallery::go(const QString& path, const QString& ready) {
    kit::Router* current = router();
    if (!current) {
        faults_ << QStringLiteral("%1: no router shown").arg(path);
        return false;
    }
    // The error-page check and the tab wait run even when the page never became ready, and the
    // result only reports readiness.
    current->go(path);
    testsupport::settleViews();
    const bool ok = waitReady(ready, path);
    // The restaurant frame's tabs fade their highlight over to the new tab.
    if (QWidget* tab = journey_.visible(QStringLiteral("vendorTab")))
        waitStill(tab->parentWidget());
    checkNoErrorPage(path);
    return ok;
}

QWidget* Gallery::reachable(const QString& name) const {
    // The first match comes from journey_.visible; failing that, any visible widget of that name
    // is scrolled into view and returned.
    if (QWidget* widget = journey_.visible(name))
        return widget;
    // Shown but scrolled out of view.
    for (QWidget* widget : journey_.window()->findChildren<QWidget*>(name))
        if (widget->isVisible()) {
            scrollTo(widget);
            return widget;
        }
    return nullptr;
}

void Gallery::waitForText(const QString& name) {
    // A label's text, or the text typed in a field's edit.
    auto textIn = [this, &name] {
        QWidget* widget = journey_.visible(name);
        if (!widget)
            return QString();
        // A line edit itself falls through to textOf; any other widget reports the text of the
        // first line edit found inside it.
        if (auto* edit = qobject_cast<QLineEdit*>(widget) ? nullptr : widget->findChild<QLineEdit*>())
            return edit->text();
        return e2e::textOf(widget);
    };
    const QString first = textIn();
    // An account without a name keeps what it shows: no fault, the picture is taken as it is.
    [[maybe_unused]] const bool changed = QTest::qWaitFor(
        [&] {
            const QString now = textIn();
            return !now.isEmpty() && now != first;
        },
        kAccountMs);
    testsupport::settleViews();
}

void Gallery::waitStill(const QString& name) {
    waitStill(journey_.visible(name));
}

// Compares two grabs taken 250 ms apart and returns at the first identical pair; a widget that
// never settles is left as is without a fault.
void Gallery::waitStill(QWidget* widget) {
    if (!widget)
        return;
    QImage last = widget->grab().toImage();
    for (int round = 0; round < kStillRounds; ++round) {
        QTest::qWait(kStillStepMs);
        const QImage now = widget->grab().toImage();
        if (now == last)
            return;
        last = now;
    }
}

bool Gallery::clickNamed(const QString& name) {
    QWidget* widget = reachable(name);
    if (!widget) {
        faults_ << QStringLiteral("%1 at %2: nothing to tap").arg(name).arg(width_);
        return false;
    }
    // Scrolls again, since a widget found directly by journey_.visible has not been scrolled yet.
    scrollTo(widget);
    e2e::Journey::click(widget);
    return true;
}

void Gallery::checkNoErrorPage(const QString& where) {
    // Either sign counts: a visible error page widget, or a current route the router marks as an
    // error.
    bool error = journey_.visible(QStringLiteral("routerErrorPage")) != nullptr;
    if (kit::Router* current = router())
        error = error || current->current().isError();
    if (error)
        faults_ << QStringLiteral("%1 at %2: the router's error page").arg(where).arg(width_);
}

void Gallery::shoot(const QString& suffix) {
    testsupport::settleViews();
    kit::Router* current = router();
    const QString route = current ? current->current().name() : QStringLiteral("unknown");
    // The stem is the route name, joined by a dash to the suffix when one is given; with stem
    // "r-code" at width 1280 the file is "r-code-1280.png".
    const QString stem = suffix.isEmpty() ? route : route + QLatin1Char('-') + suffix;
    const QString file = QStringLiteral("%1-%2.png").arg(stem).arg(width_);
    // Grabs the whole window, so dialogs drawn inside it are in the picture.
    const QImage image = journey_.window()->grab().toImage();
    if (!image.save(QDir(languageDir()).filePath(file)))
        faults_ << QStringLiteral("%1: could not be saved").arg(file);
    if (isBlank(image))
        faults_ << QStringLiteral("%1: blank").arg(file);
    checkNoErrorPage(file);
    // The shot is recorded even if saving failed or the image was blank, so its route still counts
    // as drawn.
    shots_ << Shot{file, route, stem, width_};
    if (inspect_)
        inspect_(shots_.last(), journey_.window());
}

QWidget* Gallery::anyVisible(const QStringList& names) const {
    // Names are tried in order, and the first visible one wins.
    for (const QString& name : names)
        if (QWidget* widget = journey_.visible(name))
            return widget;
    return nullptr;
}

void Gallery::shootDialog(const QString& opener, const QStringList& dialog, const QString& suffix,
                          const QStringList& closers) {
    // Unlike clickNamed, a missing opener ends here without a click or a shot.
    QWidget* widget = reachable(opener);
    if (!widget) {
        faults_ << QStringLiteral("%1 at %2: nothing to tap").arg(opener).arg(width_);
        return;
    }
    shootDialog(widget, dialog, suffix, closers);
}

void Gallery::shootDialog(QWidget* opener, const QStringList& dialog, const QString& suffix,
                          const QStringList& closers) {
    scrollTo(opener);
    e2e::Journey::click(opener);
    if (!QTest::qWaitFor([&] { return anyVisible(dialog) != nullptr; }, kDialogMs)) {
        faults_ << QStringLiteral("%1 at %2: tapping %3 opened nothing")
                       .arg(dialog.join(QLatin1Char('/')))
                       .arg(width_)
                       .arg(opener->objectName());
        return;
    }
    // Only the spinners are waited for here, because the dialog was already seen.
    waitReady(QString(), dialog.first());
    shoot(suffix);
    // If no closer is visible nothing is clicked, and the wait that follows reports that the
    // dialog did not close.
    if (QWidget* closer = anyVisible(closers))
        e2e::Journey::click(closer);
    if (!QTest::qWaitFor([&] { return anyVisible(dialog) == nullptr; }, kDialogMs))
        faults_ << QStringLiteral("%1 at %2: did not close").arg(dialog.join(QLatin1Char('/'))).arg(width_);
}

void Gallery::signedOutPages() {
    // At each width the sign-in page is shot first, then the language page, and the loop returns
    // to /auth so the next width starts from the same place.
    for (int width : widths_) {
        resizeTo(width);
        waitReady(QStringLiteral("authPhoneField"), QStringLiteral("/auth"));
        checkNoErrorPage(QStringLiteral("/auth"));
        shoot();
        go(QStringLiteral("/language-selection"), QStringLiteral("languageContinue"));
        shoot();
        go(QStringLiteral("/auth"), QStringLiteral("authPhoneField"));
    }
    // The demo vendor's number without its country code, as typed into the field.
    journey_.type(QStringLiteral("authPhoneField"), QStringLiteral("700000001"));
    clickNamed(QStringLiteral("authContinue"));
    // The sign-in page asks for the code in place; the code's own route shows the same step.
    for (int width : widths_) {
        resizeTo(width);
        waitReady(QStringLiteral("otpBoxes"), QStringLiteral("/auth code"));
        shoot(QStringLiteral("code"));
    }
    // The /otp route is reached only after the code step has been shot at each width.
    go(QStringLiteral("/otp"), QStringLiteral("otpBoxes"));
    for (int width : widths_) {
        resizeTo(width);
        waitReady(QStringLiteral("otpBoxes"), QStringLiteral("/otp"));
        shoot();
    }
}

bool Gallery::signIn() {
    QWidget* boxes = journey_.visible(QStringLiteral("otpBoxes"));
    if (!boxes)
        return false;
    // The boxes take focus before the key clicks, because the clicks are sent to the focused box.
    boxes->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(boxes, demoOtpCode());
    // Sign-in counts only when the router is at "/" and the order cards are visible, within the
    // load limit.
    return QTest::qWaitFor(
        [this] {
            kit::Router* current = router();
            return current && current->current().location.path == QLatin1String("/") &&
                   journey_.visible(QStringLiteral("orderCards"));
        },
        kLoadMs);
}

void Gallery::signedInPages() {
    for (int width : widths_) {
        resizeTo(width);
        go(QStringLiteral("/"), QStringLiteral("orderCards"));
        shoot();
        // Wide, the dashboard stands beside the list; narrow, it is a page of its own.
        go(QStringLiteral("/dashboard"), QString());
        shoot();
        // A waiting order, and one being prepared with the carrier dialog it offers.
        go(QStringLiteral("/order/101"), QStringLiteral("orderDetailsContent"));
        shoot(QStringLiteral("waiting"));
        if (go(QStringLiteral("/order/102"), QStringLiteral("orderDetailsContent"))) {
            shoot();
            // The pack-and-assign button; the carrier rows of the dialog it opens.
            QWidget* assign = nullptr;
            // If several buttons carry the packAndAssign action, the last one found is used.
            for (QWidget* button : journey_.allVisible(QStringLiteral("orderActionButton")))
                if (button->property("action").toString() == QLatin1String("packAndAssign"))
                    assign = button;
            if (assign)
                shootDialog(assign, {QStringLiteral("carrierRow")}, QStringLiteral("assign"),
                            {QStringLiteral("cancelButton")});
            else
                faults_ << QStringLiteral("order 102 at %1: no pack-and-assign button").arg(width_);
        }

        go(QStringLiteral("/restaurant"), QStringLiteral("restaurantInfoList"));
        shoot();
        go(QStringLiteral("/restaurant/revenue"), QStringLiteral("revenueBody"));
        waitStill(QStringLiteral("salesTrendChart"));
        shoot();
        go(QStringLiteral("/restaurant/settings"), QStringLiteral("restaurantNameField"));
        shoot();
        go(QStringLiteral("/restaurant/lottery"), QStringLiteral("lotteryCard"));
        shoot();
        go(QStringLiteral("/create_lottary"), QStringLiteral("lotteryTitleField"));
        shoot();

        go(QStringLiteral("/food-menu"), QStringLiteral("foodCards"));
        shoot();
        go(QStringLiteral("/food-menu/form"), QStringLiteral("foodNameField"));
        shoot();
        // The price dialog is tried only if the edit form for food 101 became ready.
        if (go(QStringLiteral("/food-menu/form/101"), QStringLiteral("foodNameField"))) {
            shoot();
            shootDialog(QStringLiteral("addPriceButton"), {QStringLiteral("priceField")},
                        QStringLiteral("price"), {QStringLiteral("priceCancel")});
        }
        if (go(QStringLiteral("/discounts"), QStringLiteral("discountCard"))) {
            shoot();
            shootDialog(QStringLiteral("discountAddNew"), {QStringLiteral("discountFormDialog")},
                        QStringLiteral("form"), {QStringLiteral("discountFormCancel")});
            shootDialog(QStringLiteral("discountAddFood"),
                        {QStringLiteral("foodSelectorDialog"), QStringLiteral("foodSelectorSheet")},
                        QStringLiteral("food-selector"),
                        {QStringLiteral("selectorCancel"), QStringLiteral("selectorClose")});
        }

        go(QStringLiteral("/carriers"), QStringLiteral("carrierCards"));
        shoot();
        if (go(QStringLiteral("/add-carrier"), QStringLiteral("carrierPhoneField"))) {
            shoot();
            // A carrier account of the stand-in that is not this vendor's carrier yet.
            journey_.type(QStringLiteral("carrierPhoneField"), QStringLiteral("700000204"));
            clickNamed(QStringLiteral("searchButton"));
            if (waitReady(QStringLiteral("verifyButton"), QStringLiteral("the carrier search"))) {
                shoot(QStringLiteral("found"));
                shootDialog(QStringLiteral("verifyButton"), {QStringLiteral("otpBoxes")},
                            QStringLiteral("code"), {QStringLiteral("otpCancelButton")});
            }
        }

        go(QStringLiteral("/payout"), QStringLiteral("payoutUnlinkButton"));
        shoot();
        shootDialog(QStringLiteral("payoutUnlinkButton"), {QStringLiteral("dialogCard")},
                    QStringLiteral("unlink"), {QStringLiteral("cancelButton")});
        // Both pages ask for the account as they open, with no progress shown: its name arriving
        // (or a little while passing, for an account without one) is what is waited for.
        go(QStringLiteral("/settings"), QStringLiteral("settingsLanguage"));
        waitForText(QStringLiteral("settingsUserName"));
        shoot();
        go(QStringLiteral("/profile/update"), QStringLiteral("profileNameField"));
        waitForText(QStringLiteral("profileNameField"));
        shoot();
        go(QStringLiteral("/not-registered"), QString());
        shoot();
        // The position is asked for without a time limit; on a machine with no position source
        // the button keeps turning, so only the page itself is waited for. Pushed, as the name
        // step opens it.
        if (router())
            router()->push(QStringLiteral("/set_location"));
        if (!journey_.waitVisible(QStringLiteral("SaveLocation")))
            faults_ << QStringLiteral("/set_location at %1: the page never showed").arg(width_);
        testsupport::settleViews();
        checkNoErrorPage(QStringLiteral("/set_location"));
        shoot();
        go(QStringLiteral("/register-restaurant"), QStringLiteral("registerSteps"));
        shoot();
    }
}

void Gallery::checkEveryRouteDrawn() {
    kit::Router* current = router();
    if (!current) {
        faults_ << QStringLiteral("no router to list the routes of");
        return;
    }
    QStringList names;
    // Names are gathered once from the router shown now and then checked separately at each width.
    collectPageNames(current->table().routes(), names);
    for (int width : widths_) {
        QSet<QString> drawn;
        for (const Shot& shot : shots_)
            if (shot.width == width)
                drawn.insert(shot.route);
        for (const QString& name : names)
            if (!drawn.contains(name))
                faults_ << QStringLiteral("route %1 at %2: no picture").arg(name).arg(width);
    }
}

} // namespace gallery
