#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace kit {

// Nothing provides the type asked for above the widget, or its factory needs itself.
class LookupError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

// The providers placed on one widget, in the order placed. What they create lives until the
// widget goes; the widget's children go first, since they may use it to the end, then the
// instances, newest first.
class ProviderScope : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<std::shared_ptr<void>(QWidget* host)>;

    static ProviderScope* of(const QWidget* host);
    static ProviderScope* ensure(QWidget* host);
    ~ProviderScope() override;

    void add(std::type_index type, Factory factory);
    // The newest provider of the type here, its instance created on first use; null when none.
    void* find(std::type_index type, const char* typeName);
    // How many providers of the type here have made their instance so far.
    int madeCount(std::type_index type) const;

private:
    explicit ProviderScope(QWidget* host);
    struct Entry {
        std::type_index type;
        Factory factory;
        void* instance = nullptr; // owned by created_
        bool creating = false;
    };
    QWidget* host_;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<void>> created_;
};

void* lookup(const QWidget* from, std::type_index type, const char* typeName);

} // namespace detail

// Places a lazy provider of T on host: create(host) makes the one instance (a std::unique_ptr to T
// or to a type derived from it) at the first lookup. A later provider of T on the same widget
// hides an earlier one.
template <typename T, typename Factory> void provide(QWidget* host, Factory create) {
    detail::ProviderScope::ensure(host)->add(
        typeid(T), [create = std::move(create)](QWidget* h) -> std::shared_ptr<void> {
            std::unique_ptr<T> instance = create(h);
            return std::shared_ptr<T>(std::move(instance));
        });
}

// The instance of the nearest provider of T on the widget or above it.
template <typename T> T& lookup(const QWidget* from) {
    return *static_cast<T*>(detail::lookup(from, typeid(T), typeid(T).name()));
}

} // namespace kit
