/*
 * Keeps pairs of a transform's address and a list index in one vector, sorted by address and then
 * by index. The entries of one transform therefore lie side by side, in the list's order. Insert
 * and Erase each mirror one change of the list and uphold that sorting, which On relies on for its
 * binary search.
 */
#include "backends/box2d/TransformIndex.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace box2d {

namespace {

using Entry = TransformIndex::Entry;

// Unrelated pointers have a total order only through std::less.
bool Before(const Entry& a, const Entry& b) {
    const std::less<const platform::Transform*> less;
    if (a.transform != b.transform) return less(a.transform, b.transform);
    return a.index < b.index;
}

}  // namespace

void TransformIndex::Insert(const platform::Transform& transform, std::size_t index) {
    const Entry entry{&transform, index};
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry, Before), entry);
}

void TransformIndex::Erase(const platform::Transform& transform, std::size_t index) {
    const Entry entry{&transform, index};
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), entry, Before);
    // lower_bound may land on a different entry or on the end, so the pair is compared before it
    // is erased.
    if (it != entries_.end() && it->transform == &transform && it->index == index) entries_.erase(it);
    // Moving the later entries down keeps each transform's entries in order: they all shift alike.
    for (Entry& e : entries_)
        if (e.index > index) --e.index;
}

// The span points into entries_, so a later Insert or Erase can invalidate it.
std::span<const Entry> TransformIndex::On(const platform::Transform& transform) const {
    const std::less<const platform::Transform*> less;
    const auto first =
        std::lower_bound(entries_.begin(), entries_.end(), &transform,
                         [&](const Entry& e, const platform::Transform* t) { return less(e.transform, t); });
    auto last = first;
    while (last != entries_.end() && last->transform == &transform) ++last;
    return std::span<const Entry>(entries_).subspan(static_cast<std::size_t>(first - entries_.begin()),
                                                    static_cast<std::size_t>(last - first));
}

}  // namespace box2d
