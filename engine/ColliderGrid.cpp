#include "engine/ColliderGrid.h"

#include <algorithm>

namespace engine {
namespace {

// A cell is about two champion bodies across: a walker's query covers four to nine of them.
constexpr float kCellSize = 1.5f;
constexpr float kPerCell = 1.f / kCellSize;
constexpr std::size_t kBuckets = 1024;
// A ball over more cells than this is met by every query instead.
constexpr int kMostCells = 16;
// Coordinates are shifted by this many cells to stay positive, so truncation rounds down;
// cells farther out than that are treated as everywhere.
constexpr float kShift = 1 << 16;
// In that range the shifted coordinates are rounded by a sixty-fourth of a cell at worst; bounds
// are widened by far more, so a ball the exact test meets is never missed.
constexpr float kSlack = 0.05f * kCellSize;

// The cells a coordinate range covers, or false for one out of range (NaN included).
bool CellRange(float center, float reach, int& low, int& high) {
    const float lowCell = (center - reach - kSlack) * kPerCell + kShift;
    const float highCell = (center + reach + kSlack) * kPerCell + kShift;
    if (!(lowCell >= 0.f && highCell < 2.f * kShift))
        return false;
    low = static_cast<int>(lowCell);
    high = static_cast<int>(highCell);
    return true;
}

std::size_t BucketIndex(int x, int z) {
    const auto hash =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
    return (hash ^ (hash >> 16)) % kBuckets;
}

}  // namespace

void ColliderGrid::Reset(std::size_t count) {
    words_ = (count + 63) / 64;
    buckets_.assign(kBuckets * words_, 0);
    wide_.assign(words_, 0);
    found_.assign(words_, 0);
    cells_.assign(count, Cells{});
}

ColliderGrid::Cells ColliderGrid::CellsOf(const glm::vec3& center, float reach) {
    Cells cells;
    if (!CellRange(center.x, reach, cells.x0, cells.x1) ||
        !CellRange(center.z, reach, cells.z0, cells.z1) ||
        (cells.x1 - cells.x0 + 1) * (cells.z1 - cells.z0 + 1) > kMostCells)
        return Cells{0, 0, -1, -1, true};
    return cells;
}

std::uint64_t* ColliderGrid::Bucket(int x, int z) {
    return &buckets_[BucketIndex(x, z) * words_];
}

void ColliderGrid::Mark(const Cells& cells, std::size_t i, bool set) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    const std::size_t word = i / 64;
    auto apply = [&](std::uint64_t* words) {
        if (set)
            words[word] |= bit;
        else
            words[word] &= ~bit;
    };
    if (cells.wide)
        apply(wide_.data());
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int z = cells.z0; z <= cells.z1; ++z)
            apply(Bucket(x, z));
}

void ColliderGrid::Place(std::size_t i, const glm::vec3& center, float reach) {
    const Cells cells = CellsOf(center, reach);
    if (cells == cells_[i])
        return;  // most moves stay within the same cells
    Mark(cells_[i], i, false);
    Mark(cells, i, true);
    cells_[i] = cells;
}

void ColliderGrid::Gather(const glm::vec3& center, float reach, const Bits& mask) const {
    const Cells cells = CellsOf(center, reach);
    std::uint64_t* found = found_.data();
    if (cells.wide) {
        // A query as wide as everything meets every placed entry.
        std::fill(found_.begin(), found_.end(), 0);
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (cells_[i].wide || cells_[i].x0 <= cells_[i].x1)
                found[i / 64] |= std::uint64_t{1} << (i % 64);
    } else {
        for (std::size_t word = 0; word < words_; ++word)
            found[word] = wide_[word];
        for (int x = cells.x0; x <= cells.x1; ++x)
            for (int z = cells.z0; z <= cells.z1; ++z) {
                const std::uint64_t* words = &buckets_[BucketIndex(x, z) * words_];
                for (std::size_t word = 0; word < words_; ++word)
                    found[word] |= words[word];
            }
    }
    for (std::size_t word = 0; word < words_; ++word)
        found[word] &= mask[word];
}

}  // namespace engine
