#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace platform {
class Transform;
}

namespace box2d {

// Which entries of a list stand on which transform, for a list whose entries keep their order (an
// entry's index is its place there). The index is sorted by the transform's address, so a look-up
// is a binary search; adding and removing move a few words and allocate nothing once the index
// has grown to the list's size. Addresses differ from run to run: walk the list itself, never
// this index, wherever the order of the walk can change what the world does.
class TransformIndex {
public:
    struct Entry {
        const platform::Transform* transform = nullptr;
        std::size_t index = 0;
    };

    // The list grew by one entry at `index`, its last place.
    void Insert(const platform::Transform& transform, std::size_t index);
    // The entry at `index` left the list, and the entries after it moved down by one.
    void Erase(const platform::Transform& transform, std::size_t index);
    // The entries on `transform`, in the list's order.
    std::span<const Entry> On(const platform::Transform& transform) const;
    bool Has(const platform::Transform& transform) const { return !On(transform).empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace box2d
