// Resampling of pictures in the contract of PixelBlock.h, from a source size to a target size.
//
//   Nearest    (mode 0) each target pixel takes the source pixel under its centre. Fast, blocky
//              when enlarging; the plain choice when the picture grows.
//   Box        (mode 1) each target pixel is the area-weighted mean of the source pixels it
//              covers. The plain choice when the picture shrinks: no aliasing, no ringing.
//   Mitchell   (mode 8 and every other mode) separable Mitchell-Netravali cubic, B = C = 1/3,
//              support 2, widened by the reduction factor when shrinking. Smooth edges when
//              enlarging, smoother than box when shrinking, little ringing.
#pragma once

#include <cstdint>

namespace vlm {

enum class ResampleFilter { Nearest, Box, Mitchell };

ResampleFilter filterForMode(int mode);

// Writes the target; false only when scratch memory cannot be had.
bool resamplePixels(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::uint8_t* target,
                    int targetWidth, int targetHeight, ResampleFilter filter);

}  // namespace vlm
