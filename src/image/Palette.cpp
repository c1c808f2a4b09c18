/*
 * Builds a 32x32x32 histogram from the top five bits of each channel, keeping a pixel count and
 * channel sums per cell. It then repeatedly splits the box holding the most pixels at its median
 * along its longest side. This stops at 256 boxes, or earlier when no box spans more than one
 * cell. Each entry is the rounded mean of the pixels in its box; entries past the number of boxes
 * stay value-initialised.
 */
#include "Palette.h"

#include <algorithm>
#include <vector>

namespace vlm {

namespace {

// Cells per channel: an 8-bit value shifted right by 3 gives 0 to 31.
constexpr int kSide = 32;

// Sums rather than means are kept, so a box's mean needs only the totals of its cells.
struct Cell {
  std::uint64_t count = 0, r = 0, g = 0, b = 0;
};

struct Box {
  int low[3], high[3];  // inclusive cell ranges per channel
  std::uint64_t count = 0;
  int occupied = 0;
};

// Red varies slowest and blue fastest: cell (1,2,3) is (1*32+2)*32+3 = 1091.
int cellIndex(int r, int g, int b) { return (r * kSide + g) * kSide + b; }

// Counts pixels and occupied cells, then shrinks the ranges to the bounding box of the occupied
// cells, so split measures only the colours present. An empty box keeps its old ranges.
void measure(Box& box, const std::vector<Cell>& cells) {
  box.count = 0;
  box.occupied = 0;
  int lo[3] = {kSide, kSide, kSide}, hi[3] = {-1, -1, -1};
  for (int r = box.low[0]; r <= box.high[0]; ++r)
    for (int g = box.low[1]; g <= box.high[1]; ++g)
      for (int b = box.low[2]; b <= box.high[2]; ++b) {
        const Cell& cell = cells[std::size_t(cellIndex(r, g, b))];
        if (!cell.count) continue;
        box.count += cell.count;
        ++box.occupied;
        int at[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
          lo[c] = std::min(lo[c], at[c]);
          hi[c] = std::max(hi[c], at[c]);
        }
      }
  if (box.occupied == 0) return;
  for (int c = 0; c < 3; ++c) {
    box.low[c] = lo[c];
    box.high[c] = hi[c];
  }
}

// Splits along the longest side at the median pixel; false when the box is one cell.
bool split(Box& box, Box& other, const std::vector<Cell>& cells) {
  // The axis with the widest cell range; ties keep the earlier channel.
  int axis = 0;
  for (int c = 1; c < 3; ++c)
    if (box.high[c] - box.low[c] > box.high[axis] - box.low[axis]) axis = c;
  if (box.high[axis] == box.low[axis]) return false;
  std::vector<std::uint64_t> slice(kSide, 0);
  for (int r = box.low[0]; r <= box.high[0]; ++r)
    for (int g = box.low[1]; g <= box.high[1]; ++g)
      for (int b = box.low[2]; b <= box.high[2]; ++b) {
        int at[3] = {r, g, b};
        slice[std::size_t(at[axis])] += cells[std::size_t(cellIndex(r, g, b))].count;
      }
  std::uint64_t half = box.count / 2, seen = 0;
  // The cut leaves at least the lowest slice below and the highest above: both are occupied.
  int cut = box.low[axis];
  // Example: slices 10, 0, 5 from low 0 to high 2 with a count of 15 give half = 7. The first
  // slice already brings seen to 10, so cut = 0; the low box keeps slice 0 and the other takes
  // slices 1 to 2.
  for (; cut < box.high[axis] - 1; ++cut) {
    seen += slice[std::size_t(cut)];
    if (seen >= half) break;
  }
  other = box;
  box.high[axis] = cut;
  other.low[axis] = cut + 1;
  // Both halves are remeasured, so each shrinks to its occupied cells before the next choice.
  measure(box, cells);
  measure(other, cells);
  return true;
}

}  // namespace

DisplayPalette representativeColours(const std::uint8_t* pixels, int width, int height) {
  DisplayPalette palette{};
  std::vector<Cell> cells(kSide * kSide * kSide);
  std::size_t count = std::size_t(width) * std::size_t(height);
  for (std::size_t i = 0; i < count; ++i, pixels += 3) {
    Cell& cell = cells[std::size_t(cellIndex(pixels[0] >> 3, pixels[1] >> 3, pixels[2] >> 3))];
    ++cell.count;
    cell.r += pixels[0];
    cell.g += pixels[1];
    cell.b += pixels[2];
  }
  std::vector<Box> boxes(1);
  // One box covering the whole cube; splits divide it, so every cell belongs to exactly one box.
  boxes[0] = {{0, 0, 0}, {kSide - 1, kSide - 1, kSide - 1}, 0, 0};
  measure(boxes[0], cells);
  if (boxes[0].occupied == 0) return palette;
  while (boxes.size() < palette.size()) {
    // The most populous box that still holds more than one cell is split next.
    auto candidate = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
      // Boxes of a single cell rank as zero, so they are never picked while a splittable box
      // remains.
      return (a.occupied > 1 ? a.count : 0) < (b.occupied > 1 ? b.count : 0);
    });
    if (candidate->occupied <= 1) break;
    Box other{};
    if (!split(*candidate, other, cells)) break;
    boxes.push_back(other);
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    Cell sum;
    const Box& box = boxes[i];
    for (int r = box.low[0]; r <= box.high[0]; ++r)
      for (int g = box.low[1]; g <= box.high[1]; ++g)
        for (int b = box.low[2]; b <= box.high[2]; ++b) {
          const Cell& cell = cells[std::size_t(cellIndex(r, g, b))];
          sum.count += cell.count;
          sum.r += cell.r;
          sum.g += cell.g;
          sum.b += cell.b;
        }
    if (sum.count)
      palette[i] = {static_cast<std::uint8_t>((sum.r + sum.count / 2) / sum.count),
                    static_cast<std::uint8_t>((sum.g + sum.count / 2) / sum.count),
                    static_cast<std::uint8_t>((sum.b + sum.count / 2) / sum.count)};
  }
  return palette;
}

}  // namespace vlm
