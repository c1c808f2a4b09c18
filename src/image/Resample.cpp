/*
 * Scales pictures of three bytes per pixel to a new size by nearest pixel, area-weighted box or
 * Mitchell cubic filtering. For the two weighted filters, boxTaps or cubicTaps first works out,
 * for each axis, every target position's first source index and its fixed-point weights. separable
 * then filters every source row across into a scratch picture of target width and source height,
 * and filters that picture down into the target. Equal sizes are copied, and nearest sampling
 * needs no taps. Running out of memory is reported as false instead of thrown.
 */
#include "Resample.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace vlm {

namespace {

// Weights are fixed point with 14 fractional bits, so kOne stands for a weight of 1.0.
constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

// Taps of one target position along an axis: source index of the first tap, then weights.
struct Taps {
  // For target position i, first[i] is its first source index, count[i] is how many consecutive
  // source samples it reads, and offset[i] is where its weights start in the shared weights array.
  std::vector<int> first;
  std::vector<int> count;
  std::vector<std::int32_t> weights;  // count[i] weights from offset[i]
  std::vector<std::size_t> offset;
};

// Mitchell-Netravali kernel with B = C = 1/3: one cubic for |x| < 1, another for 1 <= |x| < 2, and
// zero beyond; x is a distance in source pixels, possibly stretched.
double mitchell(double x) {
  constexpr double b = 1.0 / 3, c = 1.0 / 3;
  x = std::fabs(x);
  if (x < 1) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2) return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
  return 0;
}

// Weights in fixed point that sum to exactly kOne, so flat areas stay flat.
void addTaps(Taps& taps, int first, const std::vector<double>& weights) {
  // Each weight is divided by the sum before rounding, so any positive total maps onto kOne.
  double sum = 0;
  for (double w : weights) sum += w;
  taps.first.push_back(first);
  taps.count.push_back(static_cast<int>(weights.size()));
  taps.offset.push_back(taps.weights.size());
  std::int32_t total = 0;
  std::size_t largest = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    auto w = static_cast<std::int32_t>(std::lround(weights[i] / sum * kOne));
    taps.weights.push_back(w);
    total += w;
    if (std::fabs(weights[i]) > std::fabs(weights[largest])) largest = i;
  }
  // The rounding residue goes to the weight of largest magnitude, the first one on ties. Example:
  // three equal weights round to 5461 each, total 16383, so the first becomes 5462.
  taps.weights[taps.offset.back() + largest] += kOne - total;
}

Taps boxTaps(int source, int target) {
  Taps taps;
  double scale = double(source) / target;
  std::vector<double> weights;
  for (int i = 0; i < target; ++i) {
    // Target pixel i covers source interval [i * scale, (i + 1) * scale), and each source pixel
    // inside it is weighted by its overlap. Example: 4 to 2 gives scale 2, and pixel 0 takes
    // sources 0 and 1 at 8192 each.
    double from = i * scale, to = (i + 1) * scale;
    int first = std::min(source - 1, int(std::floor(from)));
    // Clamping to source - 1 keeps float rounding at the right edge inside the source; last is at
    // least first, so every target pixel gets a tap.
    int last = std::min(source - 1, std::max(first, int(std::ceil(to)) - 1));
    weights.clear();
    // The 1e-9 floor keeps every weight positive, so addTaps never divides by a zero sum.
    for (int s = first; s <= last; ++s) weights.push_back(std::max(1e-9, std::min<double>(to, s + 1) - std::max<double>(from, s)));
    addTaps(taps, first, weights);
  }
  return taps;
}

Taps cubicTaps(int source, int target) {
  Taps taps;
  double scale = double(source) / target;
  double stretch = std::max(1.0, scale);  // widen the kernel when shrinking
  double support = 2 * stretch;
  std::vector<double> weights;
  for (int i = 0; i < target; ++i) {
    // Target centres map to source coordinate (i + 0.5) * scale and are compared with source
    // centres s + 0.5. When shrinking by 3, the kernel is read at distance / 3 and reaches 6
    // source pixels to each side.
    double centre = (i + 0.5) * scale;
    // Taps past the source edges are dropped; addTaps rescales what is left, so edge pixels still
    // sum to kOne.
    int first = std::max(0, int(std::floor(centre - support)));
    int last = std::min(source - 1, int(std::ceil(centre + support)));
    weights.clear();
    for (int s = first; s <= last; ++s) weights.push_back(mitchell((s + 0.5 - centre) / stretch));
    // Trim zero taps at both ends.
    int lead = 0;
    while (lead + 1 < int(weights.size()) && weights[std::size_t(lead)] == 0) ++lead;
    while (weights.size() > std::size_t(lead) + 1 && weights.back() == 0) weights.pop_back();
    // At least one weight survives the trimming, so count is never zero.
    weights.erase(weights.begin(), weights.begin() + lead);
    addTaps(taps, first + lead, weights);
  }
  return taps;
}

// Weights sum to kOne and negative lobes are small, so sums of 8-bit samples fit in 32 bits.
std::uint8_t clampToByte(std::int32_t v) {
  // Rounds half up out of fixed point; overshoot from the negative lobes clamps to 0 or 255.
  v = (v + kOne / 2) >> kWeightBits;
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(v, 0, 255));
}

void nearest(const std::uint8_t* src, int sw, int sh, std::uint8_t* dst, int tw, int th) {
  std::vector<int> columns(std::size_t(tw), 0);
  // Takes the source column under each target centre, (2x + 1) * sw / (2 * tw), computed in 64
  // bits; sw 3 and tw 2 give columns 0 and 2.
  for (int x = 0; x < tw; ++x) columns[std::size_t(x)] = std::min(sw - 1, int((std::int64_t(x) * 2 + 1) * sw / (2 * std::int64_t(tw))));
  for (int y = 0; y < th; ++y) {
    int sy = std::min(sh - 1, int((std::int64_t(y) * 2 + 1) * sh / (2 * std::int64_t(th))));
    const std::uint8_t* row = src + std::size_t(sy) * std::size_t(sw) * 3;
    std::uint8_t* out = dst + std::size_t(y) * std::size_t(tw) * 3;
    for (int x = 0; x < tw; ++x) std::memcpy(out + 3 * x, row + 3 * columns[std::size_t(x)], 3);
  }
}

// Horizontal pass over every source row into an intermediate of tw x sh, then vertical.
void separable(const std::uint8_t* src, int sw, int sh, std::uint8_t* dst, int tw, int th, const Taps& across,
               const Taps& down, std::vector<std::uint8_t>& middle) {
  std::size_t middleStride = std::size_t(tw) * 3;
  for (int y = 0; y < sh; ++y) {
    const std::uint8_t* row = src + std::size_t(y) * std::size_t(sw) * 3;
    std::uint8_t* out = middle.data() + std::size_t(y) * middleStride;
    for (int x = 0; x < tw; ++x) {
      // Each tap run lies inside the source row because both tap builders clamp first and last.
      const std::int32_t* w = &across.weights[across.offset[std::size_t(x)]];
      const std::uint8_t* p = row + std::size_t(across.first[std::size_t(x)]) * 3;
      std::int32_t r = 0, g = 0, b = 0;
      for (int t = 0, n = across.count[std::size_t(x)]; t < n; ++t, p += 3) {
        r += w[t] * p[0];
        g += w[t] * p[1];
        b += w[t] * p[2];
      }
      out[3 * x] = clampToByte(r);
      out[3 * x + 1] = clampToByte(g);
      out[3 * x + 2] = clampToByte(b);
    }
  }
  // The vertical pass adds whole weighted scratch rows, rows down.first + t, into 32-bit sums, one
  // target row at a time.
  std::vector<std::int32_t> sums(middleStride);
  for (int y = 0; y < th; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const std::int32_t* w = &down.weights[down.offset[std::size_t(y)]];
    for (int t = 0, n = down.count[std::size_t(y)]; t < n; ++t) {
      const std::uint8_t* row = middle.data() + std::size_t(down.first[std::size_t(y)] + t) * middleStride;
      std::int32_t weight = w[t];
      for (std::size_t i = 0; i < middleStride; ++i) sums[i] += weight * row[i];
    }
    std::uint8_t* out = dst + std::size_t(y) * middleStride;
    for (std::size_t i = 0; i < middleStride; ++i) out[i] = clampToByte(sums[i]);
  }
}

}  // namespace

ResampleFilter filterForMode(int mode) {
  // Mode 0 picks nearest and mode 1 picks box; every other value, negatives included, picks
  // Mitchell.
  if (mode == 0) return ResampleFilter::Nearest;
  if (mode == 1) return ResampleFilter::Box;
  return ResampleFilter::Mitchell;
}

bool resamplePixels(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::uint8_t* target,
                    int targetWidth, int targetHeight, ResampleFilter filter) {
  assert(source && target && sourceWidth > 0 && sourceHeight > 0 && targetWidth > 0 && targetHeight > 0 &&
         "resampling needs two pictures of positive size");
  // Equal sizes are copied directly, whatever the filter.
  if (sourceWidth == targetWidth && sourceHeight == targetHeight) {
    std::memcpy(target, source, std::size_t(sourceWidth) * std::size_t(sourceHeight) * 3);
    return true;
  }
  try {
    // This sits inside the try because nearest allocates its column table.
    if (filter == ResampleFilter::Nearest) {
      nearest(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight);
      return true;
    }
    Taps across = filter == ResampleFilter::Box ? boxTaps(sourceWidth, targetWidth) : cubicTaps(sourceWidth, targetWidth);
    Taps down = filter == ResampleFilter::Box ? boxTaps(sourceHeight, targetHeight) : cubicTaps(sourceHeight, targetHeight);
    // The scratch picture holds the horizontal result for every source row: targetWidth x
    // sourceHeight pixels.
    std::vector<std::uint8_t> middle(std::size_t(targetWidth) * 3 * std::size_t(sourceHeight));
    separable(source, sourceWidth, sourceHeight, target, targetWidth, targetHeight, across, down, middle);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace vlm
