#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace kit {

// A list for immutable states: its values sit in implicitly shared chunks, so a copy costs one
// reference count and a change to the copy copies only the chunk it touches and the chunk table,
// however long the list is. Every chunk but the first and the last holds exactly kChunk values,
// which keeps at() constant-time; no chunk is empty.
template <typename T> class SharedList {
public:
    static constexpr qsizetype kChunk = 32;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return chunks_->at(chunk_).at(offset_); }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (++offset_ == chunks_->at(chunk_).size()) {
                ++chunk_;
                offset_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        friend class SharedList;
        const_iterator(const QList<QList<T>>* chunks, qsizetype chunk)
            : chunks_(chunks)
            , chunk_(chunk) {}

        const QList<QList<T>>* chunks_ = nullptr;
        qsizetype chunk_ = 0;
        qsizetype offset_ = 0;
    };
    using iterator = const_iterator;
    using value_type = T;
    using size_type = qsizetype;

    SharedList() = default;
    explicit SharedList(const QList<T>& values) {
        for (const T& value : values)
            append(value);
    }
    SharedList(std::initializer_list<T> values) {
        for (const T& value : values)
            append(value);
    }

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    const T& at(qsizetype i) const {
        Q_ASSERT(i >= 0 && i < size_);
        const qsizetype front = chunks_.at(0).size();
        if (i < front)
            return chunks_.at(0).at(i);
        i -= front;
        return chunks_.at(1 + i / kChunk).at(i % kChunk);
    }
    const T& operator[](qsizetype i) const { return at(i); }
    const T& first() const { return chunks_.first().first(); }
    const T& constFirst() const { return first(); }
    const T& last() const { return chunks_.last().last(); }
    const T& constLast() const { return last(); }

    const_iterator begin() const { return const_iterator(&chunks_, 0); }
    const_iterator end() const { return const_iterator(&chunks_, chunks_.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    QList<T> toList() const {
        QList<T> values;
        values.reserve(size_);
        for (const QList<T>& chunk : chunks_)
            values.append(chunk);
        return values;
    }

    // How many leading values this list and other share by identity (the same chunks at the same
    // places), without comparing a value: the unchanged front of a list and the list it was made
    // from. Counts whole chunks only; what follows may still be equal by value.
    qsizetype sharedPrefix(const SharedList& other) const {
        qsizetype shared = 0;
        for (qsizetype i = 0; i < chunks_.size() && i < other.chunks_.size(); ++i) {
            if (!chunks_.at(i).isSharedWith(other.chunks_.at(i)))
                break;
            shared += chunks_.at(i).size();
        }
        return shared;
    }
    // The same for the trailing values, chunks matched from the end.
    qsizetype sharedSuffix(const SharedList& other) const {
        qsizetype shared = 0;
        for (qsizetype i = 1; i <= chunks_.size() && i <= other.chunks_.size(); ++i) {
            const QList<T>& mine = chunks_.at(chunks_.size() - i);
            if (!mine.isSharedWith(other.chunks_.at(other.chunks_.size() - i)))
                break;
            shared += mine.size();
        }
        return shared;
    }

    void prepend(const T& value) {
        if (!chunks_.isEmpty() && chunks_.first().size() < kChunk)
            chunks_.first().prepend(value);
        else
            chunks_.prepend(QList<T>{value});
        ++size_;
    }

    void append(const T& value) {
        if (!chunks_.isEmpty() && chunks_.last().size() < kChunk)
            chunks_.last().append(value);
        else
            chunks_.append(QList<T>{value});
        ++size_;
    }

    // Removes the values pred holds for and returns how many went. Chunks before the first one
    // touched stay shared; when only the first chunk is touched, every other one does.
    template <typename Pred> qsizetype removeIf(Pred pred) {
        const auto touched = [&pred](const QList<T>& chunk) {
            return std::any_of(chunk.cbegin(), chunk.cend(), pred);
        };
        const auto hit = std::find_if(chunks_.cbegin(), chunks_.cend(), touched);
        if (hit == chunks_.cend())
            return 0;
        const qsizetype firstTouched = hit - chunks_.cbegin();
        const qsizetype before = size_;
        if (firstTouched == 0 && std::none_of(chunks_.cbegin() + 1, chunks_.cend(), touched)) {
            QList<T> front = chunks_.at(0);
            size_ -= front.removeIf(pred);
            if (front.isEmpty())
                chunks_.removeFirst();
            else
                chunks_.first() = std::move(front);
            return before - size_;
        }
        const QList<QList<T>> rest = chunks_.mid(firstTouched);
        chunks_.resize(firstTouched);
        size_ = 0;
        for (const QList<T>& chunk : std::as_const(chunks_))
            size_ += chunk.size();
        for (const QList<T>& chunk : rest)
            for (const T& value : chunk)
                if (!pred(value))
                    append(value);
        return before - size_;
    }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        if (a.size_ != b.size_)
            return false;
        if (a.size_ == 0)
            return true;
        // Equal sizes and equal first chunks mean the same chunking: chunks still shared between
        // the two then compare by identity alone.
        if (a.chunks_.at(0).size() == b.chunks_.at(0).size())
            return a.chunks_ == b.chunks_;
        return std::equal(a.begin(), a.end(), b.begin());
    }

private:
    QList<QList<T>> chunks_;
    qsizetype size_ = 0;
};

} // namespace kit
