/*
 * Keeps one ProviderScope per host widget in a process-wide table and resolves a lookup by walking
 * up parentWidget from the asking widget, asking each scope for its newest matching provider. Each
 * factory runs on the first find of its type, and created_ keeps the instance alive until the
 * scope is destroyed along with its host.
 */
#include "kit/gui/lookup/lookup.h"

#include <QHash>

namespace kit::detail {

namespace {
QHash<const QWidget*, ProviderScope*>& scopes() {
    static QHash<const QWidget*, ProviderScope*> all;
    return all;
}
} // namespace

ProviderScope::ProviderScope(QWidget* host)
    : QObject(host)
    , host_(host) {
    scopes().insert(host, this);
}

ProviderScope::~ProviderScope() {
    // Children placed after this scope are still alive: they go first, while what they may use
    // is still there.
    for (QObject* child : host_->children())
        if (child && child != this)
            delete child;
    // Popping one at a time destroys the instances newest first, the reverse of their creation.
    while (!created_.empty())
        created_.pop_back();
    scopes().remove(host_);
}

ProviderScope* ProviderScope::of(const QWidget* host) {
    return scopes().value(host);
}

ProviderScope* ProviderScope::ensure(QWidget* host) {
    ProviderScope* scope = of(host);
    return scope ? scope : new ProviderScope(host);
}

void ProviderScope::add(std::type_index type, Factory factory) {
    entries_.push_back(Entry{type, std::move(factory), nullptr, false});
}

void* ProviderScope::find(std::type_index type, const char* typeName) {
    // Counting down makes the most recently added provider of the type win.
    for (auto i = entries_.size(); i-- > 0;) {
        if (entries_[i].type != type)
            continue;
        if (!entries_[i].instance) {
            // creating marks a factory still running, so a factory that looks up its own type
            // throws instead of recursing forever.
            if (entries_[i].creating)
                throw LookupError(std::string("the provider of ") + typeName + " needs itself");
            entries_[i].creating = true;
            std::shared_ptr<void> made;
            try {
                made = entries_[i].factory(host_);
            } catch (...) {
                // Reset so that a later find can try the factory again.
                entries_[i].creating = false;
                throw;
            }
            // By index: the factory may have placed more providers.
            entries_[i].creating = false;
            if (!made)
                throw LookupError(std::string("the provider of ") + typeName + " made nothing");
            entries_[i].instance = made.get();
            created_.push_back(std::move(made));
        }
        return entries_[i].instance;
    }
    return nullptr;
}

int ProviderScope::madeCount(std::type_index type) const {
    int made = 0;
    for (const Entry& entry : entries_)
        made += entry.type == type && entry.instance;
    return made;
}

void* lookup(const QWidget* from, std::type_index type, const char* typeName) {
    for (const QWidget* w = from; w; w = w->parentWidget()) {
        if (ProviderScope* scope = ProviderScope::of(w)) {
            // A scope without the type returns null, and the walk goes on to the parent widget.
            if (void* found = scope->find(type, typeName))
                return found;
        }
    }
    throw LookupError(std::string("nothing provides ") + typeName);
}

} // namespace kit::detail
