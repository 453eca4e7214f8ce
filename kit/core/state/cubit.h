#pragma once

#include <QObject>
#include <QPointer>

#include <concepts>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

// Whether every publication of a state type reaches the listeners, equal or not. States without
// value equality publish every time; a state type that has an operator== for other reasons but must
// publish every time specialises this to true.
template <typename S> struct AlwaysPublish : std::bool_constant<!std::equality_comparable<S>> {};

// The signals of every state holder, whatever its state type.
class CubitBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isClosed() const { return closed_; }
    // A closed holder publishes nothing more; deliveries still queued are dropped.
    void close();

signals:
    // One publication is being delivered; typed listeners read it through Cubit<S>::listen.
    void published();

protected:
    bool delivering_ = false;

private:
    bool closed_ = false;
};

// Holds the current immutable state and publishes replacements. Each publication reaches every
// listener synchronously, in order, with its own previous and new value. A publication made by a
// listener is queued and delivered once the current delivery has reached every listener.
template <typename S> class Cubit : public CubitBase {
public:
    using State = S;
    using Listener = std::function<void(const S& previous, const S& next)>;

    explicit Cubit(S initial, QObject* parent = nullptr)
        : CubitBase(parent)
        , state_(std::make_shared<const S>(std::move(initial))) {}

    const S& state() const { return *state_; }

    // Calls the listener for every later publication while context lives.
    QMetaObject::Connection listen(QObject* context, Listener listener) {
        return QObject::connect(
            this, &CubitBase::published, context,
            [this, listener = std::move(listener)] { listener(*current_->first, *current_->second); },
            Qt::DirectConnection);
    }

protected:
    // Replaces the state and delivers it, unless the holder is closed or the state type has value
    // equality and next equals the current state (then it is dropped and not stored).
    void publish(S next) {
        if (isClosed())
            return;
        if constexpr (!AlwaysPublish<S>::value) {
            if (next == *state_)
                return;
        }
        // States are shared, not copied, between the holder and the queued deliveries.
        auto previous = std::exchange(state_, std::make_shared<const S>(std::move(next)));
        pending_.emplace_back(std::move(previous), state_);
        if (delivering_)
            return;
        deliver();
    }

private:
    void deliver() {
        QPointer<CubitBase> alive(this);
        delivering_ = true;
        while (!pending_.empty()) {
            if (isClosed()) {
                pending_.clear();
                break;
            }
            // Held here, so that the states outlive a listener that destroys the holder.
            const auto delivery = pending_.front();
            current_ = &delivery;
            emit published();
            if (!alive) // a listener destroyed the holder
                return;
            pending_.pop_front();
        }
        current_ = nullptr;
        delivering_ = false;
    }

    using Shared = std::shared_ptr<const S>;
    Shared state_;
    std::deque<std::pair<Shared, Shared>> pending_;
    const std::pair<Shared, Shared>* current_ = nullptr;
};

} // namespace kit
