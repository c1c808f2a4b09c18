/*
 * Lays out TIFF bytes from the directory list: an 8-byte header, then each directory at the offset
 * offsetOf gives, holding its count, 12-byte entries, next offset, and finally the values over 4
 * bytes, each padded to an even length. offsetOf recomputes the layout of all earlier directories,
 * so pointers and chains given as indexes resolve to the same offsets that build writes. segment
 * and jpegWith wrap the result in a minimal JPEG whose only segments are the ones given and the
 * Exif one.
 */
#include "TiffBuilder.h"

namespace exiftest {

// Writes the low size bytes of value. For 0x1234 with size 2, big-endian gives 12 34 and
// little-endian gives 34 12.
void TiffBuilder::put(Bytes& out, std::uint64_t value, int size) const {
  for (int i = 0; i < size; ++i) {
    int shift = big_ ? 8 * (size - 1 - i) : 8 * i;
    out.push_back(std::uint8_t(value >> shift));
  }
}

Entry TiffBuilder::shorts(std::uint16_t tag, std::vector<std::uint16_t> values, std::uint16_t type) const {
  Entry e{tag, type, std::uint32_t(values.size()), {}, -1, {}};
  for (auto v : values) put(e.value, v, 2);
  return e;
}

Entry TiffBuilder::longs(std::uint16_t tag, std::vector<std::uint32_t> values, std::uint16_t type) const {
  Entry e{tag, type, std::uint32_t(values.size()), {}, -1, {}};
  for (auto v : values) put(e.value, v, 4);
  return e;
}

Entry TiffBuilder::rationals(std::uint16_t tag, std::vector<std::pair<std::uint32_t, std::uint32_t>> values,
                             std::uint16_t type) const {
  Entry e{tag, type, std::uint32_t(values.size()), {}, -1, {}};
  for (auto [n, d] : values) {
    put(e.value, n, 4);
    put(e.value, d, 4);
  }
  return e;
}

Entry TiffBuilder::ascii(std::uint16_t tag, const std::string& text) const {
  Entry e{tag, 2, std::uint32_t(text.size() + 1), Bytes(text.begin(), text.end()), -1, {}};
  e.value.push_back(0);
  return e;
}

Entry TiffBuilder::bytes(std::uint16_t tag, Bytes values, std::uint16_t type) const {
  return Entry{tag, type, std::uint32_t(values.size()), std::move(values), -1, {}};
}

// The four zero bytes only mark the value as inline; build writes offsetOf(directory) in their
// place.
Entry TiffBuilder::pointer(std::uint16_t tag, int directory) const {
  Entry e{tag, 4, 1, {}, directory, {}};
  put(e.value, 0, 4);
  return e;
}

std::uint32_t TiffBuilder::offsetOf(int directory) const {
  std::uint32_t at = 8;
  for (int i = 0; i < directory; ++i) {
    const Directory& d = directories[std::size_t(i)];
    at += 2 + 12 * std::uint32_t(d.entries.size()) + 4;
    for (const Entry& e : d.entries)
      if (!e.field && e.pointsTo < 0 && e.value.size() > 4) at += std::uint32_t((e.value.size() + 1) & ~std::size_t{1});
  }
  return at;
}

Bytes TiffBuilder::build() const {
  Bytes out;
  if (big_) {
    out = {'M', 'M', 0, '*'};
  } else {
    out = {'I', 'I', '*', 0};
  }
  // The first directory always sits right after the header at 8; with no directories the offset is
  // 0.
  put(out, directories.empty() ? 0 : 8, 4);
  for (std::size_t i = 0; i < directories.size(); ++i) {
    const Directory& d = directories[i];
    std::uint32_t start = offsetOf(int(i));
    std::uint32_t values = start + 2 + 12 * std::uint32_t(d.entries.size()) + 4;
    Bytes area;
    put(out, d.entries.size(), 2);
    for (const Entry& e : d.entries) {
      put(out, e.tag, 2);
      put(out, e.type, 2);
      put(out, e.count, 4);
      // A raw field wins, then a pointer, then an inline value padded with zeros to 4 bytes, else
      // an offset into the area.
      if (e.field) {
        put(out, *e.field, 4);
      } else if (e.pointsTo >= 0) {
        put(out, offsetOf(e.pointsTo), 4);
      } else if (e.value.size() <= 4) {
        Bytes v = e.value;
        v.resize(4, 0);
        out.insert(out.end(), v.begin(), v.end());
      } else {
        // The area is appended after the next offset, so this entry's bytes will land at values
        // plus what the area already holds.
        put(out, values + area.size(), 4);
      }
      if (!e.field && e.pointsTo < 0 && e.value.size() > 4) {
        area.insert(area.end(), e.value.begin(), e.value.end());
        if (area.size() % 2) area.push_back(0);
      }
    }
    // rawNext wins over next, and -1 writes 0, which ends the chain.
    put(out, d.rawNext ? *d.rawNext : d.next >= 0 ? offsetOf(d.next) : 0, 4);
    out.insert(out.end(), area.begin(), area.end());
  }
  return out;
}

Bytes segment(std::uint8_t code, const Bytes& data) {
  // The big-endian length counts its own 2 bytes plus the data.
  Bytes out = {0xFF, code, std::uint8_t((data.size() + 2) >> 8), std::uint8_t(data.size() + 2)};
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes jpegWith(const Bytes& tiff, const std::vector<Bytes>& before) {
  Bytes out = {0xFF, 0xD8};
  for (const Bytes& s : before) out.insert(out.end(), s.begin(), s.end());
  Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
  exif.insert(exif.end(), tiff.begin(), tiff.end());
  Bytes app1 = segment(0xE1, exif);
  out.insert(out.end(), app1.begin(), app1.end());
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

}  // namespace exiftest
