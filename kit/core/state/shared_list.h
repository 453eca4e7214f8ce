#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace kit {

// A list for immutable states: its values sit in implicitly shared chunks, so a copy costs one
// reference count and a change to the copy copies only the chunk it touches and the chunk table of
// its end. Values put in front sit in a front table of their own, so that a new value at the front
// of a long list copies no table entry of the values appended behind it, and the other way round.
// Logically the front chunks, newest first, come before the back ones. Every front chunk but the
// first holds exactly kFrontChunk values, every back chunk but the first and the last exactly
// kChunk, which keeps at() constant-time; no chunk is empty.
template <typename T> class SharedList {
public:
    static constexpr qsizetype kChunk = 32;
    // Values come to the front one at a time (a new order), and every one copies the front chunk it
    // goes into: front chunks are smaller.
    static constexpr qsizetype kFrontChunk = 8;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return list_->chunkAt(chunk_).at(offset_); }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (++offset_ == list_->chunkAt(chunk_).size()) {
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
        const_iterator(const SharedList* list, qsizetype chunk)
            : list_(list)
            , chunk_(chunk) {}

        const SharedList* list_ = nullptr;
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

    qsizetype size() const { return frontSize_ + backSize_; }
    bool isEmpty() const { return size() == 0; }

    const T& at(qsizetype i) const {
        Q_ASSERT(i >= 0 && i < size());
        if (i < frontSize_) {
            const qsizetype newest = front_.last().size();
            if (i < newest)
                return front_.last().at(i);
            i -= newest;
            return front_.at(front_.size() - 2 - i / kFrontChunk).at(i % kFrontChunk);
        }
        i -= frontSize_;
        const qsizetype first = back_.at(0).size();
        if (i < first)
            return back_.at(0).at(i);
        i -= first;
        return back_.at(1 + i / kChunk).at(i % kChunk);
    }
    const T& operator[](qsizetype i) const { return at(i); }
    const T& first() const { return chunkAt(0).first(); }
    const T& constFirst() const { return first(); }
    const T& last() const { return chunkAt(chunkCount() - 1).last(); }
    const T& constLast() const { return last(); }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, chunkCount()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    QList<T> toList() const {
        QList<T> values;
        values.reserve(size());
        for (qsizetype c = 0; c < chunkCount(); ++c)
            values.append(chunkAt(c));
        return values;
    }

    // How many leading values this list and other share by identity (the same chunks at the same
    // places), without comparing a value: the unchanged front of a list and the list it was made
    // from. Counts whole chunks only; what follows may still be equal by value.
    qsizetype sharedPrefix(const SharedList& other) const {
        qsizetype shared = 0;
        for (qsizetype c = 0; c < chunkCount() && c < other.chunkCount(); ++c) {
            if (!chunkAt(c).isSharedWith(other.chunkAt(c)))
                break;
            shared += chunkAt(c).size();
        }
        return shared;
    }
    // The same for the trailing values, chunks matched from the end.
    qsizetype sharedSuffix(const SharedList& other) const {
        qsizetype shared = 0;
        for (qsizetype i = 1; i <= chunkCount() && i <= other.chunkCount(); ++i) {
            const QList<T>& mine = chunkAt(chunkCount() - i);
            if (!mine.isSharedWith(other.chunkAt(other.chunkCount() - i)))
                break;
            shared += mine.size();
        }
        return shared;
    }

    void prepend(const T& value) { prepend(T(value)); }
    void prepend(T&& value) {
        if (!front_.isEmpty() && front_.last().size() < kFrontChunk) {
            front_.last().prepend(std::move(value));
        } else {
            QList<T> chunk;
            chunk.append(std::move(value));
            front_.append(std::move(chunk));
        }
        ++frontSize_;
    }

    void append(const T& value) {
        if (!back_.isEmpty() && back_.last().size() < kChunk)
            back_.last().append(value);
        else
            back_.append(QList<T>{value});
        ++backSize_;
    }

    // Removes the values pred holds for and returns how many went. Chunks before the first one
    // touched stay shared; when only the first chunk is touched, every other one does.
    template <typename Pred> qsizetype removeIf(Pred pred) {
        const auto touched = [&pred](const QList<T>& chunk) {
            return std::any_of(chunk.cbegin(), chunk.cend(), pred);
        };
        qsizetype firstTouched = 0;
        while (firstTouched < chunkCount() && !touched(chunkAt(firstTouched)))
            ++firstTouched;
        if (firstTouched == chunkCount())
            return 0;
        const qsizetype before = size();
        bool othersTouched = false;
        for (qsizetype c = firstTouched + 1; c < chunkCount() && !othersTouched; ++c)
            othersTouched = touched(chunkAt(c));
        if (firstTouched == 0 && !othersTouched) {
            // The first chunk may hold fewer values: filtering it keeps every other one in place.
            QList<QList<T>>& table = front_.isEmpty() ? back_ : front_;
            qsizetype& counted = front_.isEmpty() ? backSize_ : frontSize_;
            const qsizetype at = front_.isEmpty() ? 0 : front_.size() - 1;
            QList<T> chunk = table.at(at);
            counted -= chunk.removeIf(pred);
            if (chunk.isEmpty())
                table.remove(at);
            else
                table[at] = std::move(chunk);
            return before - size();
        }
        QList<T> rest;
        for (qsizetype c = firstTouched; c < chunkCount(); ++c)
            for (const T& value : chunkAt(c))
                if (!pred(value))
                    rest.append(value);
        if (firstTouched < front_.size()) {
            // Keeps the newer front chunks; everything after them is appended afresh.
            front_ = front_.mid(front_.size() - firstTouched);
            frontSize_ = 0;
            for (const QList<T>& chunk : std::as_const(front_))
                frontSize_ += chunk.size();
            back_.clear();
        } else {
            back_.resize(firstTouched - front_.size());
        }
        backSize_ = 0;
        for (const QList<T>& chunk : std::as_const(back_))
            backSize_ += chunk.size();
        for (const T& value : std::as_const(rest))
            append(value);
        return before - size();
    }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        if (a.size() != b.size())
            return false;
        // While the chunks line up, chunks still shared between the two compare by identity alone.
        qsizetype c = 0;
        for (; c < a.chunkCount() && c < b.chunkCount(); ++c) {
            const QList<T>& x = a.chunkAt(c);
            const QList<T>& y = b.chunkAt(c);
            if (x.size() != y.size())
                break;
            if (!(x == y))
                return false;
        }
        if (c == a.chunkCount() && c == b.chunkCount())
            return true;
        return std::equal(a.begin(), a.end(), b.begin());
    }

private:
    qsizetype chunkCount() const { return front_.size() + back_.size(); }
    // The chunk at logical place c: the front chunks newest first, then the back ones.
    const QList<T>& chunkAt(qsizetype c) const {
        return c < front_.size() ? front_.at(front_.size() - 1 - c) : back_.at(c - front_.size());
    }

    // Newest last; each chunk holds its values in list order.
    QList<QList<T>> front_;
    QList<QList<T>> back_;
    qsizetype frontSize_ = 0;
    qsizetype backSize_ = 0;
};

} // namespace kit
