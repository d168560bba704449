/*
 * Keeps a pointer to the list and a position; moving changes just the position, and the list is
 * asked for an entry when one is read. Entries come back by value, so there is no pointer type or
 * operator->. Positions are not checked against the list's size.
 */
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace numerel {

// The iterator of a list that hands out its entries as views by position
// (operator[](size_t) giving a std::string_view): word lists, table keys and
// report records are all walked this way.
template <typename List>
class ViewIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    ViewIterator() = default;
    ViewIterator(const List* list, size_t at) : list_(list), at_(at) {}
    std::string_view operator*() const { return (*list_)[at_]; }
    // A negative n wraps in the cast and the unsigned sum wraps back: at 5, n = -2 reads entry 3.
    std::string_view operator[](difference_type n) const { return (*list_)[at_ + static_cast<size_t>(n)]; }
    ViewIterator& operator++() { ++at_; return *this; }
    ViewIterator operator++(int) { ViewIterator was = *this; ++at_; return was; }
    ViewIterator& operator--() { --at_; return *this; }
    ViewIterator operator--(int) { ViewIterator was = *this; --at_; return was; }
    ViewIterator& operator+=(difference_type n) { at_ += static_cast<size_t>(n); return *this; }
    ViewIterator& operator-=(difference_type n) { at_ -= static_cast<size_t>(n); return *this; }
    // Taking i by value leaves the caller's iterator where it was.
    friend ViewIterator operator+(ViewIterator i, difference_type n) { return i += n; }
    friend ViewIterator operator+(difference_type n, ViewIterator i) { return i += n; }
    friend ViewIterator operator-(ViewIterator i, difference_type n) { return i -= n; }
    // Converted to signed before subtracting, so 2 minus 5 gives -3.
    friend difference_type operator-(const ViewIterator& a, const ViewIterator& b) {
        return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    // The list is not compared, so both iterators must walk the same one.
    friend bool operator==(const ViewIterator& a, const ViewIterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const ViewIterator& a, const ViewIterator& b) { return a.at_ <=> b.at_; }

private:
    // Not owned: the list must outlive reads through the iterator, and a default-made iterator
    // must not be read.
    const List* list_ = nullptr;
    size_t at_ = 0;
};

}  // namespace numerel
