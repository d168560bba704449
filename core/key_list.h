#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/view_iterator.h"

namespace numerel {

// A list of byte strings held as one block with the end of each: a table of
// a million keys costs its bytes and four bytes a key, with no allocation per
// key. Any byte may be in a key, NUL included; a key may be empty.
class KeyList {
public:
    using const_iterator = ViewIterator<KeyList>;
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = size_t;

    KeyList() = default;
    explicit KeyList(const std::vector<std::string>& keys) {
        size_t bytes = 0;
        for (const auto& key : keys) bytes += key.size();
        reserve(keys.size(), bytes);
        for (const auto& key : keys) push_back(key);
    }

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // The bytes of all keys, one after the other.
    size_t bytes() const { return block_.size(); }

    std::string_view operator[](size_t i) const {
        const uint32_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(block_.data() + begin, ends_[i] - begin);
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void reserve(size_t keys, size_t bytes) {
        ends_.reserve(keys);
        block_.reserve(bytes);
    }
    void clear() {
        ends_.clear();
        block_.clear();
    }
    // Gives the memory back, not only the keys.
    void release() {
        std::vector<uint32_t>().swap(ends_);
        std::string().swap(block_);
    }

    void push_back(std::string_view key) {
        block_.append(key);
        close();
    }
    // Adds as one key whatever write(block) appends to the block, so a key
    // can be made in place instead of in a string of its own.
    template <typename Write>
    std::string_view append(Write&& write) {
        write(block_);
        close();
        return back();
    }
    void pop_back() {
        ends_.pop_back();
        block_.resize(ends_.empty() ? 0 : ends_.back());
    }

    // The keys in the order given: at(i) of the result is (*this)[order[i]].
    template <typename Index>
    KeyList reordered(const std::vector<Index>& order) const {
        KeyList out;
        out.reserve(order.size(), block_.size());
        for (const Index i : order) out.push_back((*this)[static_cast<size_t>(i)]);
        return out;
    }

    friend bool operator==(const KeyList& a, const KeyList& b) { return a.ends_ == b.ends_ && a.block_ == b.block_; }

private:
    void close() {
        // Ends are 32-bit; a list past that size would read wrong keys.
        if (block_.size() > UINT32_MAX || ends_.size() >= UINT32_MAX) {
            block_.resize(ends_.empty() ? 0 : ends_.back());
            throw std::length_error("too many key bytes for a key list");
        }
        ends_.push_back(static_cast<uint32_t>(block_.size()));
    }

    std::vector<uint32_t> ends_;
    std::string block_;
};

}  // namespace numerel
