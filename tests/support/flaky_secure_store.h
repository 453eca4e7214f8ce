#pragma once

#include "support/gate.h"

#include <kit/core/storage/secure_store.h>

#include <QSet>
#include <QStringList>

#include <memory>

namespace testsupport {

// A secure store in memory that fails the operations a test names, as a locked keychain does for
// one entry, and records every call in order. Stores made over the same memory are one keychain
// seen by two runs of the app.
class FlakySecureStore : public kit::SecureStore {
public:
    explicit FlakySecureStore(std::shared_ptr<kit::MemorySecureStore> memory = nullptr)
        : inner_(memory ? std::move(memory) : std::make_shared<kit::MemorySecureStore>()) {}
    std::shared_ptr<kit::MemorySecureStore> memory() const { return inner_; }

    QSet<QString> failingReads;   // keys whose read fails
    QSet<QString> failingRemoves; // keys whose delete fails
    bool failRemoveAll = false;
    Gate* removals = nullptr; // while closed, holds every delete, as a slow keyring does
    Gate* writes = nullptr;   // while closed, holds the writes of heldWrites
    QSet<QString> heldWrites;
    QStringList calls; // "read k", "write k", "remove k", "removeAll"

    QCoro::Task<std::optional<QString>> read(QString key) override {
        calls << QStringLiteral("read ") + key;
        if (failingReads.contains(key))
            throw kit::SecureStoreError("locked: read " + key.toStdString(),
                                        kit::SecureStoreFailure::unreachable);
        co_return co_await inner_->read(key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        co_await writeIf(std::move(key), std::move(value), {});
    }
    // As a keyring does: the write is checked when it reaches the store, after what was asked
    // of the store before it.
    QCoro::Task<bool> writeIf(QString key, QString value, StillWanted stillWanted) override {
        calls << QStringLiteral("write ") + key;
        if (writes && heldWrites.contains(key))
            co_await writes->wait();
        if (stillWanted && !stillWanted())
            co_return false;
        co_await inner_->write(key, value);
        co_return true;
    }
    QCoro::Task<> remove(QString key) override {
        calls << QStringLiteral("remove ") + key;
        if (removals)
            co_await removals->wait();
        if (failingRemoves.contains(key))
            throw kit::SecureStoreError("locked: remove " + key.toStdString());
        co_await inner_->remove(key);
    }
    QCoro::Task<> removeAll() override {
        calls << QStringLiteral("removeAll");
        if (removals)
            co_await removals->wait();
        if (failRemoveAll)
            throw kit::SecureStoreError("locked: remove all");
        co_await inner_->removeAll();
    }
    QCoro::Task<bool> isEmpty() override { co_return co_await inner_->isEmpty(); }

private:
    std::shared_ptr<kit::MemorySecureStore> inner_;
};

} // namespace testsupport
