#pragma once

#include "kit/gui/lookup/lookup.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace kit {

// Where views ask to go. The router serves it; a view finds the nearest one above it.
class Navigator {
public:
    virtual ~Navigator() = default;
    // Replaces the current location.
    virtual void go(const QString& location) = 0;
    // Opens location on top of the current one; a back step returns.
    virtual void push(const QString& location) = 0;
    // Whether a location opened on top can be left with pop; a navigator that keeps no stack
    // never can, and is never asked to pop.
    virtual bool canPop() const { return false; }
    // Returns to the location beneath the current one.
    virtual void pop() {}
    // Opens location on top and calls onClosed once with the value it was closed with (an invalid
    // QVariant for a back step or when a later go dropped it). A navigator that keeps no stack only
    // pushes.
    virtual void pushForResult(const QString& location, std::function<void(const QVariant&)> onClosed) {
        (void)onClosed;
        push(location);
    }
    // Closes the location on top with result, for the one that opened it.
    virtual void popWith(const QVariant& result) {
        (void)result;
        pop();
    }
    // The current location with its query; empty for a navigator that does not know it.
    virtual QString location() const { return QString(); }

    static Navigator& of(const QWidget* context) { return lookup<Navigator>(context); }
};

} // namespace kit
