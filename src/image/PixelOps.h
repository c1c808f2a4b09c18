// Geometric operations on pictures in the contract of PixelBlock.h.
#pragma once

#include <cstdint>

#include "PixelBlock.h"

namespace vlm {

// Quarter turns, clockwise: code 0 = 90 degrees, 1 = 180, 2 = 270. The result has the turned
// size (width and height swapped except for 180). False when memory runs out.
//
// These work on raw pointers and sizes the caller vouches for; a caller's mistake would write
// outside a block, so each asserts what it is given (debug and sanitizer builds).
bool quarterTurn(PixelBlock& pixels, int& width, int& height, int code);

// Clockwise turn by any angle (radians) about the centre, bilinear, onto a canvas just large
// enough for the turned picture; the corners it leaves are white.
bool freeRotate(const std::uint8_t* source, int width, int height, double radians, PixelBlock& target,
                int& targetWidth, int& targetHeight);

void mirrorRows(std::uint8_t* pixels, int width, int height);

// count RGBA pixels laid over white as RGB pixels. target may be rgba itself (each write lands
// at or before its read).
void composeRgbaOverWhite(const std::uint8_t* rgba, std::uint8_t* target, std::size_t count);

// Copies the rectangle (left, top, width x height), which must lie inside the source, into a
// target of that size.
void copyRectangle(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::uint8_t* target, int left,
                   int top, int width, int height);

}  // namespace vlm
