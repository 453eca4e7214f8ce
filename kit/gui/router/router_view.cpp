/*
 * Turns the router's current match into nested navigator stacks of widgets. RouterView::rebuild
 * runs once in the constructor and again on every locationChanged: it keeps the outer frame levels
 * that still match, makes the missing frames from the outside in, then hands the innermost
 * NavigatorStack the list of page entries. NavigatorStack::setEntries compares old and new entries
 * by position, keeps the leading run that matches, deletes the rest later and makes what is
 * missing. Widgets underneath reach the router through the provided RouterNavigator or through
 * routerOf.
 */
#include "kit/gui/router/router_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace kit {

namespace {

// Forwards each Navigator call to the router, which it holds by reference, so the router must
// outlive every navigator made from it.
class RouterNavigator : public Navigator {
public:
    explicit RouterNavigator(Router& router)
        : router_(router) {}
    void go(const QString& location) override { router_.go(location); }
    void push(const QString& location) override { router_.push(location); }
    bool canPop() const override { return router_.canPop(); }
    void pop() override { router_.pop(); }
    // The callback goes to Router::push with the location; popWith hands its value to Router::pop.
    void pushForResult(const QString& location, std::function<void(const QVariant&)> onClosed) override {
        router_.push(location, std::move(onClosed));
    }
    void popWith(const QVariant& result) override { router_.pop(result); }
    QString location() const override { return router_.location(); }

private:
    Router& router_;
};

// The pointer form of std::any_cast yields null when route->view holds another type, so a frame
// route asked for a PageView throws, as does a view whose make is empty.
template <typename View> const View& viewOf(const RouteSpec* route) {
    const View* view = std::any_cast<View>(&route->view);
    if (!view || !view->make)
        throw std::logic_error("the route " + route->name.toStdString() + " has nothing to show");
    return *view;
}

} // namespace

NavigatorStack::NavigatorStack(QWidget* parent)
    : QStackedWidget(parent) {}

void NavigatorStack::setEntries(const std::vector<Entry>& entries) {
    size_t common = 0;
    // Matching stops at the first position where either list runs out or the shown page has
    // already been destroyed (its QPointer reads null).
    while (common < shown_.size() && common < entries.size() && shown_[common].page) {
        Shown& shown = shown_[common];
        const Entry& entry = entries[common];
        // reuse is asked only when the keys differ and both entries carry the same non-null kind;
        // when it returns true, the existing page has already taken the new match.
        if (shown.key != entry.key &&
            !(entry.kind && shown.kind == entry.kind && entry.reuse && entry.reuse(shown.page)))
            break;
        // Storing the new key lets the next call compare against the location this page now shows.
        // Example: shown "/a","/items/1", new "/a","/items/2", and reuse accepts, so common is 2
        // and nothing is made.
        shown.key = entry.key;
        ++common;
    }
    // Removed from the stack and hidden at once, but deleted only later.
    for (size_t i = common; i < shown_.size(); ++i) {
        if (QWidget* gone = shown_[i].page) {
            removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        }
    }
    shown_.resize(common);
    for (size_t i = common; i < entries.size(); ++i) {
        QWidget* made = entries[i].make();
        addWidget(made);
        shown_.push_back({entries[i].key, entries[i].kind, made});
    }
    // With no entries and nothing shown, the current widget stays as it was.
    if (QWidget* last = top())
        setCurrentWidget(last);
}

QWidget* NavigatorStack::top() const {
    // Null when the stack is empty or its top page was destroyed.
    return shown_.empty() ? nullptr : shown_.back().page.data();
}

QList<QWidget*> NavigatorStack::entries() const {
    QList<QWidget*> out;
    for (const Shown& shown : shown_)
        out << shown.page.data();
    return out;
}

RouterView::RouterView(Router& router, NavigatorKey* key, QWidget* parent)
    : QWidget(parent)
    , router_(router)
    , key_(key)
    , root_(new NavigatorStack(this)) {
    setObjectName(QStringLiteral("routerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);
    provide<Navigator>(this, [&router](QWidget*) { return std::make_unique<RouterNavigator>(router); });
    // The destructor clears this only while it still points at this view's root, so a newer view
    // that attached itself stays attached.
    if (key_)
        key_->context_ = root_;
    connect(&router_, &Router::locationChanged, this, &RouterView::rebuild);
    rebuild();
}

RouterView::~RouterView() {
    if (key_ && key_->context_ == root_)
        key_->context_ = nullptr;
}

QList<QWidget*> RouterView::frames() const {
    QList<QWidget*> out;
    for (const Level& level : levels_)
        out << level.widget.data();
    return out;
}

QWidget* RouterView::currentPage() const {
    // Null when the innermost frame's stack has been destroyed.
    const NavigatorStack* innermost = levels_.empty() ? root_ : levels_.back().inner.data();
    return innermost ? innermost->top() : nullptr;
}

void RouterView::rebuild() {
    const RouteMatch& top = router_.current();
    // An error match has no frames, so every level is dropped and the error page lands in the root
    // navigator.
    const std::vector<const RouteSpec*> frames =
        top.isError() ? std::vector<const RouteSpec*>{} : top.frames();

    size_t keep = 0;
    // A level is kept only while its route is the same pointer at the same depth and both its
    // widgets still exist.
    while (keep < levels_.size() && keep < frames.size() && levels_[keep].frame == frames[keep] &&
           levels_[keep].widget && levels_[keep].inner)
        ++keep;
    levels_.resize(keep); // the navigators below drop what is no longer shown
    NavigatorStack* navigator = keep == 0 ? root_ : levels_.back().inner.data();

    for (size_t i = keep; i < frames.size(); ++i) {
        const RouteSpec* frame = frames[i];
        Level level{frame, nullptr, nullptr};
        NavigatorStack* parent = navigator;
        // The counter makes each key new, for example "frame:shell:3", so setEntries never keeps
        // an older page and shows this frame alone.
        const QString key = QStringLiteral("frame:%1:%2").arg(frame->name).arg(++framesMade_);
        // make runs inside this setEntries call, so the local level is filled before it is copied
        // into levels_.
        navigator->setEntries({{key, [frame, parent, &level] {
                                    auto* inner = new NavigatorStack(parent);
                                    level.inner = inner;
                                    level.widget = viewOf<FrameView>(frame).make(inner, parent);
                                    return level.widget.data();
                                }}});
        levels_.push_back(level);
        // The next frame, or the pages, nest inside this frame's navigator.
        navigator = level.inner;
    }

    std::vector<NavigatorStack::Entry> pages;
    if (top.isError()) {
        // The key carries both location and error text, so only the same error at the same
        // location keeps the existing page.
        pages.push_back({QStringLiteral("error:") + top.location.toString() + QLatin1Char(' ') + top.error,
                         [top, navigator] { return new RouterErrorPage(top, navigator); }});
    } else {
        // The stacked locations beneath the top one that stand in the same frames share its
        // navigator; each brings its parent pages too.
        const auto& stack = router_.stack();
        // Example: a stack of A (frames X), B and C (frames X,Y) with C on top gives first = 1, so
        // B's and C's pages share the innermost navigator.
        size_t first = stack.size() - 1;
        while (first > 0 && !stack[first - 1].isError() && stack[first - 1].frames() == frames)
            --first;
        for (size_t e = first; e < stack.size(); ++e) {
            const RouteMatch& entry = stack[e];
            const auto chainPages = entry.pages();
            for (size_t p = 0; p < chainPages.size(); ++p) {
                const bool last = p + 1 == chainPages.size();
                // A child pushed over its parent's location shows over that very page, not over a
                // second copy of it.
                if (!last && !pages.empty() && pages.back().key == chainPages[p].second)
                    continue;
                const RouteSpec* route = chainPages[p].first;
                // Parent pages are matched again from their own location; the last page uses the
                // entry's match.
                const RouteMatch match = last ? entry : router_.table().match(chainPages[p].second);
                NavigatorStack::Entry page{
                    last ? entry.location.toString() : chainPages[p].second,
                    [route, match, navigator] { return viewOf<PageView>(route).make(match, navigator); }};
                // Only routes that offer reuse get a kind, so the others are always made anew when
                // their key changes.
                if (viewOf<PageView>(route).reuse) {
                    page.kind = route;
                    page.reuse = [route, match](QWidget* shown) {
                        return viewOf<PageView>(route).reuse(shown, match);
                    };
                }
                pages.push_back(std::move(page));
            }
        }
    }
    navigator->setEntries(pages);
}

Router* routerOf(const QWidget* context) {
    // Starts at context itself, so a RouterView passed in finds its own router.
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (const auto* view = qobject_cast<const RouterView*>(w))
            return &view->router();
    }
    return nullptr;
}

RouterErrorPage::RouterErrorPage(const RouteMatch& match, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("routerErrorPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch();
    auto* title = new QLabel(QStringLiteral("Page Not Found"), this);
    title->setObjectName(QStringLiteral("routerErrorTitle"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* detail = new QLabel(match.error, this);
    detail->setObjectName(QStringLiteral("routerErrorDetail"));
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    // Plain text, so markup in the error message shows literally.
    detail->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addWidget(detail);
    layout->addStretch();
}

} // namespace kit
