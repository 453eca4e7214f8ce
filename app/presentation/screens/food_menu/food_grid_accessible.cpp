/*
 * Presents the food grid to screen readers as a list whose children are the cards. A factory,
 * registered once, gives Qt's accessibility a GridAccessible for each FoodGridView. That interface
 * makes a CardAccessible for a row the first time the row is asked for, registers it, and keeps
 * its id by row, replacing it when the row now holds another model index. Each card reads its name
 * and description from the model and its place from the view's visualRect. Its actions go back
 * into the view, through choose or the current index.
 */
#include "presentation/screens/food_menu/food_grid_accessible.h"

#include "presentation/screens/food_menu/food_grid_view.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>

namespace orvane {

namespace {

// One card.
class CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(FoodGridView* view, const QModelIndex& index)
        : view_(view)
        , index_(index) {}

    // A card goes invalid once its view is destroyed, which clears the QPointer, or once its row
    // is removed, which invalidates the persistent index; the other methods check this first.
    bool isValid() const override { return view_ && index_.isValid(); }
    // A card has no QObject of its own: it is known only by the id the grid registered for it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return index_.data(Qt::DisplayRole).toString();
        if (t == QAccessible::Description)
            return index_.data(Qt::AccessibleTextRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates, while screen readers want the screen's, so the
        // top-left corner is mapped through the viewport.
        const QRect local = view_->visualRect(index_);
        return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.focused = view_->hasFocus() && view_->currentIndex() == index_;
        // openArea leaves out the band the headers cover, so a card hidden under the headers
        // counts as invisible and offscreen, like one scrolled away.
        const QRect shown = view_->visualRect(index_).intersected(view_->openArea());
        s.invisible = shown.isEmpty();
        s.offscreen = s.invisible;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered, so press and set-focus are all that assistive
        // tools can do with a card.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& action) override {
        if (!isValid())
            return;
        if (action == pressAction())
            view_->choose(index_);
        else if (action == setFocusAction()) {
            // Focus comes before the current index so that currentChanged finds the view focused
            // and posts its Focus event for the card.
            view_->setFocus(Qt::OtherFocusReason);
            view_->setCurrentIndex(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const QPersistentModelIndex& index() const { return index_; }

private:
    QPointer<FoodGridView> view_;
    QPersistentModelIndex index_;
};

// The list of cards; a card's interface is made when first asked for and kept while its row stays.
class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(FoodGridView* view)
        : QAccessibleWidget(view, QAccessible::List) {}
    // The registry owns the cards; the grid deletes those it registered when it goes.
    ~GridAccessible() override {
        for (QAccessible::Id id : std::as_const(cards_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        const FoodGridView* v = view();
        // While a body widget stands in place of the cards, the list has no children.
        return v->model() && !v->body() ? v->model()->rowCount(v->rootIndex()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        FoodGridView* v = view();
        const QModelIndex at = v->model()->index(index, 0, v->rootIndex());
        // A kept card is reused only if it still points at the row's present index; after a reset
        // or move, the old one is deleted and a new one is registered in its place.
        if (auto found = cards_.constFind(index); found != cards_.cend()) {
            auto* card = static_cast<CardAccessible*>(QAccessible::accessibleInterface(*found));
            if (card && card->index() == at)
                return card;
            QAccessible::deleteAccessibleInterface(*found);
            cards_.remove(index);
        }
        auto* card = new CardAccessible(v, at);
        // The registry takes the card; only its id is kept, so a card deleted elsewhere reads as
        // null at the next lookup and is made again.
        cards_.insert(index, QAccessible::registerAccessibleInterface(card));
        return card;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only cards already made are searched; any other interface gives -1.
        for (auto it = cards_.cbegin(); it != cards_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        FoodGridView* v = view();
        // The point comes in screen coordinates; indexAt wants the viewport's and finds nothing
        // under the headers.
        const QModelIndex at = v->indexAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
    }

private:
    FoodGridView* view() const { return static_cast<FoodGridView*>(widget()); }
    mutable QHash<int, QAccessible::Id> cards_;
};

QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    // The class name must be FoodGridView's own, so a subclass gets no grid interface from here.
    if (className == QLatin1String(FoodGridView::staticMetaObject.className()) && object &&
        object->isWidgetType())
        if (auto* view = qobject_cast<FoodGridView*>(object))
            return new GridAccessible(view);
    return nullptr;
}

} // namespace

void installFoodGridAccessible() {
    // A static local is initialised once, so the factory is installed once however many views call
    // this.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)installed;
}

} // namespace orvane
