/*
 * Builds 256-entry tone tables from curves sampled at kCurvePoints offsets p = index - 181. Arc,
 * tilted-arc and S curves are derived from a slider value through strengthP and summed as
 * deviations from D in brightnessCurve. curveToTable turns a curve into a table: it rotates each
 * sample by pi/4, interpolates linearly over x, and bounds each entry by two circular limits. Zero
 * values short-circuit to the flat curve or the identity table.
 */
#include "ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Raster.h"

namespace vlm::edit {

namespace {

constexpr double D = kCurveD;

double strengthP(int v) {
  // v must be nonzero, and every caller checks this. |v| = 10 gives s = 4.5 and about 870; larger
  // |v| gives smaller values.
  double s = 5.5 - std::log10(std::fabs(double(v)));
  return std::pow(s, s);
}

double pAt(int index) { return double(index - 181); }

}  // namespace

Curve identityCurve() {
  Curve c;
  c.fill(D);
  return c;
}

Curve arcCurve(int v) {
  if (v == 0) return identityCurve();
  double e = strengthP(v) - 80.21179;
  Curve c;
  for (int i = 0; i < kCurvePoints; ++i) {
    double p = pAt(i);
    // fabs keeps the square root defined when p*p exceeds the rest; a negative v then reflects the
    // arc about D.
    double q = -e + std::sqrt(std::fabs((D + e) * (D + e) + D * D - p * p));
    if (v < 0) q = 2 * D - q;
    c[std::size_t(i)] = q;
  }
  return c;
}

Curve tiltedArcCurve(int v, bool reversed) {
  if (v == 0) return identityCurve();
  double e = strengthP(v) - 80.21179;
  Curve c;
  for (int i = 0; i < kCurvePoints; ++i) {
    double p = pAt(i);
    double G = 0.8 * e - e * (p + 181) / 181 - e;
    double q = G + std::sqrt(std::fabs((D - G) * (D - G) + D * D - p * p));
    if (v < 0) q = 2 * D - q;
    c[std::size_t(i)] = q;
  }
  if (reversed) {
    Curve r;
    for (int i = 0; i < kCurvePoints; ++i) r[std::size_t(i)] = c[std::size_t(kCurvePoints - 1 - i)];
    return r;
  }
  return c;
}

Curve sCurve(int v) {
  if (v == 0) return identityCurve();
  double P = strengthP(v);
  double E = 80.21179 - P;
  double F = (D / 2 - E) * (D / 2 - E) + (D / 2) * (D / 2);
  Curve c;
  for (int i = 0; i <= 181; ++i) {
    double p = pAt(i);
    double q = std::sqrt(std::fabs(F - (p + D / 2) * (p + D / 2))) + E + D / 2;
    if (v > 0) q = 2 * D - q;
    c[std::size_t(i)] = q;
  }
  for (int i = 182; i < kCurvePoints; ++i) c[std::size_t(i)] = 2 * D - c[std::size_t(kCurvePoints - 1 - i)];
  return c;
}

Curve averageCurve(const Curve& a, const Curve& b) {
  Curve c;
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = (a[i] + b[i]) * 0.5;
  return c;
}

ToneTable identityTable() {
  ToneTable t;
  for (int i = 0; i < 256; ++i) t[std::size_t(i)] = static_cast<std::uint8_t>(i);
  return t;
}

ToneTable curveToTable(const Curve& curve) {
  std::array<double, kCurvePoints> X, Y;
  for (int i = 0; i < kCurvePoints; ++i) {
    double p = pAt(i), q = curve[std::size_t(i)];
    double r = std::sqrt(p * p + q * q);
    double theta = std::acos(p / r) - 0.785398163397448;
    X[std::size_t(i)] = 255 - r * std::sin(theta);
    Y[std::size_t(i)] = r * std::cos(theta);
  }
  int out[256];
  int j = 0;
  for (int x = 0; x < 256; ++x) {
    while (j < kCurvePoints && !(X[std::size_t(j)] >= x)) ++j;
    // At x 0, or when no sample lies left of x to interpolate from, the entry is 0.
    if (x == 0 || j == 0) {
      out[x] = 0;
    } else if (x == 255) {
      out[x] = 255;
    } else if (j == kCurvePoints) {
      // The curve ended left of x: hold its last height (the clamps below keep it sane).
      out[x] = truncInt(Y[kCurvePoints - 1]);
    } else {
      std::size_t k = std::size_t(j);
      if (X[k] == x)
        out[x] = truncInt(Y[k]);
      else
        out[x] = truncInt(Y[k] - (Y[k] - Y[k - 1]) * (X[k] - x) / (X[k] - X[k - 1]));
    }
  }
  ToneTable table;
  for (int x = 0; x < 256; ++x) {
    // lo and hi come from circles of radius 255: x 128 gives lo 34 and hi 221. A value below x is
    // only raised to lo, and a value at or above x is only lowered to hi.
    int lo = truncInt(255 - std::sqrt(65025.0 - double(x) * x));
    int hi = x == 0 ? 0 : x == 255 ? 255 : 254 - truncInt(255 - std::sqrt(65025.0 - double(255 - x) * (255 - x)));
    int v = out[x];
    if (v < x) {
      if (v < lo) v = lo;
    } else if (v > hi) {
      v = hi;
    }
    table[std::size_t(x)] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
  }
  return table;
}

Curve brightnessCurve(int light, int mid, int dark, int contrast) {
  // negate maps INT_MIN to INT_MAX instead of overflowing.
  auto negate = [](int v) { return v == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -v; };
  Curve lightC = averageCurve(arcCurve(light), sCurve(light));
  Curve midArc = arcCurve(mid);
  Curve midTilt = tiltedArcCurve(negate(mid), false);
  Curve midTiltReversed = tiltedArcCurve(negate(mid), true);
  Curve darkC = averageCurve(arcCurve(dark), sCurve(negate(dark)));
  Curve contrastC = sCurve(contrast);
  Curve c;
  for (int i = 0; i < kCurvePoints; ++i) {
    std::size_t k = std::size_t(i);
    // Left of p = 0 the tilted arc is used, and right of it the reversed one.
    double tilt = pAt(i) <= 0 ? midTilt[k] : midTiltReversed[k];
    double dl = lightC[k] - D;
    // The mid arc counts twice and the tilt once in the summed deviation.
    double dm = 2 * (midArc[k] - D) + (tilt - D);
    double dd = darkC[k] - D;
    double dc = contrastC[k] - D;
    c[k] = D + dl + dm + dd + dc;
  }
  return c;
}

ToneTable brightnessTable(int light, int mid, int dark, int contrast) {
  if (light == 0 && mid == 0 && dark == 0 && contrast == 0) return identityTable();
  return curveToTable(brightnessCurve(light, mid, dark, contrast));
}

ToneTable balanceTable(int v) { return v == 0 ? identityTable() : curveToTable(arcCurve(v)); }

ToneTable scaledTable(const ToneTable& table, int k, int c) {
  if (c <= 0) return table;
  ToneTable out;
  for (int j = 0; j < 256; ++j) {
    // The deviation from identity is scaled by k/c and truncated toward zero: a rise of 30 with k
    // 1 and c 3 becomes 10. A c <= 0 returns the table unchanged.
    int change = (int(table[std::size_t(j)]) - j) * k / c;
    out[std::size_t(j)] = static_cast<std::uint8_t>(std::clamp(j + change, 0, 255));
  }
  return out;
}

}  // namespace vlm::edit
