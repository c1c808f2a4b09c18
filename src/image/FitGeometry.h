// Sizes of fitting, filling and turning a W x H picture into a box. Ratios are compared by cross
// multiplication in 64 bits, so equal aspect ratios are recognised exactly; every computed side
// is at least 1 pixel.
#pragma once

namespace vlm {

struct FitSize {
  int width = 0;
  int height = 0;
  bool operator==(const FitSize&) const = default;
};

// Inside the box, keeping the aspect ratio: if bw / bh >= W / H then (W * bh / H, bh), else
// (bw, H * bw / W).
FitSize fitSize(int width, int height, int boxWidth, int boxHeight);
// Covering the box: if bw / bh > W / H then (bw, H * bw / W), else (W * bh / H, bh).
FitSize fillSize(int width, int height, int boxWidth, int boxHeight);
// The draw-fitted copy: if W / H > rw / rh then (rw, H * rw / W), else (W * rh / H, rh).
FitSize drawFittedSize(int width, int height, int rectWidth, int rectHeight);
// The quarter turn that makes the picture lie like the box: 270 for a portrait picture in a
// landscape box, 90 for a landscape picture in a portrait box, else 0.
int turnForBox(int width, int height, int boxWidth, int boxHeight);
// The largest size, per side, the picture can be fitted to (or, with fill, made to cover) in the
// box either way round: what a reduced decode must still cover.
FitSize coveringFitSize(int width, int height, int boxWidth, int boxHeight, bool fill);

}  // namespace vlm
