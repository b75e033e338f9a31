#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// Bounding balls sorted into square cells of the ground plane (x and z), so that a query meets
// only the entries in the cells it overlaps instead of every one. Entries are numbered by the
// owner, and a query lists its candidates in rising number: the owner's own order survives.
// Cells are hashed into a fixed number of buckets, so the grid has no edges; entries sharing a
// bucket only become extra candidates. Candidates are a superset of the balls within reach:
// the caller still tests each one exactly.
class ColliderGrid {
public:
    // A bit per entry number, 64 to a word.
    using Bits = std::vector<std::uint64_t>;

    // Forgets every entry and makes room for the numbers below count.
    void Reset(std::size_t count);
    // Puts entry i (below the count) at the ball, or moves it there.
    void Place(std::size_t i, const glm::vec3& center, float reach);
    // Calls visit(i) in rising i for every placed entry that is set in mask (a Bits of the
    // count) and whose ball may lie within reach of the center on the ground plane.
    template <class Visit>
    void Query(const glm::vec3& center, float reach, const Bits& mask, Visit&& visit) const {
        Gather(center, reach, mask);
        for (std::size_t word = 0; word < found_.size(); ++word)
            for (std::uint64_t bits = found_[word]; bits != 0; bits &= bits - 1)
                visit(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
    }

private:
    // The cells a ball overlaps, corners included; `wide` stands for every cell.
    struct Cells {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool wide = false;
        bool operator==(const Cells&) const = default;
    };
    static Cells CellsOf(const glm::vec3& center, float reach);
    // Sets or clears the bit of entry i in the buckets of the cells.
    void Mark(const Cells& cells, std::size_t i, bool set);
    // Fills found_ with the masked entries of the buckets the ball overlaps.
    void Gather(const glm::vec3& center, float reach, const Bits& mask) const;
    std::uint64_t* Bucket(int x, int z);

    std::size_t words_ = 0;     // per bucket
    Bits buckets_;              // kBuckets rows of words_
    Bits wide_;                 // entries too large or too far out for cells: always met
    std::vector<Cells> cells_;  // per entry, where it was placed
    mutable Bits found_;        // the last query's candidates
};

}  // namespace engine
