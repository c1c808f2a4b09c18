// Tone curves and the lookup tables made from them. A curve is 363 points (p, q), p = -181..181,
// in a frame turned by 45 degrees where q = kCurveD for every p is the identity.
#pragma once

#include <array>
#include <cstdint>

namespace vlm::edit {

constexpr int kCurvePoints = 363;
constexpr double kCurveD = 180.3122292025695;  // 255 / sqrt(2)

using Curve = std::array<double, kCurvePoints>;  // q for p = index - 181
using ToneTable = std::array<std::uint8_t, 256>;

Curve identityCurve();
Curve arcCurve(int v);
Curve tiltedArcCurve(int v, bool reversed);
Curve sCurve(int v);
Curve averageCurve(const Curve& a, const Curve& b);

ToneTable curveToTable(const Curve& curve);
ToneTable identityTable();

// Brightness/Contrast: the curve of the four slider values, and its table (the identity table
// when all four are 0).
Curve brightnessCurve(int light, int mid, int dark, int contrast);
ToneTable brightnessTable(int light, int mid, int dark, int contrast);
// One channel of Color Balance: the table of Arc(v), the identity table for 0.
ToneTable balanceTable(int v);

// A table at strength k / c (feathered rings): T_k[j] = j + (T[j] - j) * k / c.
ToneTable scaledTable(const ToneTable& table, int k, int c);

}  // namespace vlm::edit
