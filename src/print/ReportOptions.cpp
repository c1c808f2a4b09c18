/*
 * Reads and writes the report settings in the library store and packs fonts and page defaults into
 * option arrays of 16-bit words. readReportOptions fetches each option, decodes the array blocks
 * and brings every value into its range. writeReportOptions encodes the values back and sets every
 * option. decodeFontBlock must match encodeFontBlock's word layout, and decodePageDefaults must
 * match encodePageDefaults', since each reads what the other writes.
 */
#include "ReportOptions.h"

#include <algorithm>

#include "engine/LibraryStore.h"

namespace vlm::print {

namespace {

// Only exactly 1 counts as set; 0 and any other value read as off.
bool flag(int value) { return value == 1; }

// Reads the signed stored word as its unsigned bits.
std::uint16_t word(const OptionArray& block, int i) { return static_cast<std::uint16_t>(block[i]); }

void putWord(OptionArray& block, int i, std::uint32_t value) {
  // Keeps only the low 16 bits, so callers split larger values over two words.
  block[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::string cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

}  // namespace

int pictureWidthThou(int sizeIndex) { return 1333 + 666 * std::clamp(sizeIndex, 0, kReportSizes - 1); }
int pictureHeightThou(int sizeIndex) { return 1000 + 500 * std::clamp(sizeIndex, 0, kReportSizes - 1); }

std::string reportSeparator(int index) {
  static const char* const kSeparators[] = {"; ", ", ", "\n", "  ", " | ", " ~ "};
  return kSeparators[index >= 0 && index < 6 ? index : 0];
}

// Word 0 holds the size; words 2 and 3 the colour, low word first; word 4 the weight; words 5 and
// 6 italic and underline. The face name starts at word 7, two bytes per word, low byte first.
ReportFont decodeFontBlock(const OptionArray& block, const ReportFont& fallback) {
  int size = word(block, 0);
  if (size == 0) return fallback;  // no font stored
  ReportFont font = fallback;
  // A size outside 40..1000 tenths keeps the fallback's size; a stored 0 already returned the
  // whole fallback above.
  font.size = size >= 40 && size <= 1000 ? size : fallback.size;
  font.colour = (word(block, 2) | std::uint32_t(word(block, 3)) << 16) & 0x00FFFFFF;
  int weight = word(block, 4);
  // Weights below 100 name no face of their own; different fonts would resolve them differently.
  font.weight = weight >= 100 && weight <= 1000 ? weight : 400;
  font.italic = flag(word(block, 5));
  font.underline = flag(word(block, 6));
  std::string face;
  for (int i = 0; i < kFaceBytes; ++i) {
    std::uint16_t w = word(block, 7 + i / 2);
    char c = static_cast<char>(i % 2 == 0 ? w & 0xFF : w >> 8);
    if (c == '\0') break;
    face.push_back(c);
  }
  // An empty face name keeps the fallback's face.
  font.face = face.empty() ? fallback.face : face;
  return font;
}

OptionArray encodeFontBlock(const ReportFont& font) {
  OptionArray block{};
  putWord(block, 0, std::uint32_t(std::clamp(font.size, 40, 1000)));
  putWord(block, 2, font.colour & 0xFFFF);
  putWord(block, 3, (font.colour >> 16) & 0xFF);
  putWord(block, 4, std::uint32_t(std::clamp(font.weight, 0, 1000)));
  putWord(block, 5, font.italic);
  putWord(block, 6, font.underline);
  // At most 33 bytes are stored, so the 34-byte region always ends with a zero byte. For example,
  // "Arial" fills words 7 and 8 and the low byte of word 9.
  std::string face = cut(font.face, kFaceBytes - 1);
  for (std::size_t i = 0; i < face.size(); ++i) {
    std::uint16_t w = word(block, 7 + int(i / 2));
    std::uint8_t byte = static_cast<std::uint8_t>(face[i]);
    w = i % 2 == 0 ? std::uint16_t((w & 0xFF00) | byte) : std::uint16_t((w & 0x00FF) | byte << 8);
    putWord(block, 7 + int(i / 2), w);
  }
  return block;
}

PageDefaults decodePageDefaults(const OptionArray& block) {
  auto dword = [&](int i) { return std::int32_t(word(block, i) | std::uint32_t(word(block, i + 1)) << 16); };
  PageDefaults page;
  // Word 9 equal to 1 marks a block that was written; otherwise the defaults stand: one-inch
  // margins and portrait.
  page.initialised = word(block, 9) == 1;
  if (!page.initialised) return page;
  // Each margin is a 32-bit value over two words, low word first. It is not range-checked here;
  // layoutReport passes it through usableMargin.
  page.top = dword(0);
  page.left = dword(2);
  page.right = dword(4);
  page.bottom = dword(6);
  page.portrait = word(block, 8) != 0;
  return page;
}

OptionArray encodePageDefaults(const PageDefaults& page) {
  OptionArray block{};
  auto putDword = [&](int i, std::int32_t value) {
    putWord(block, i, std::uint32_t(value));
    putWord(block, i + 1, std::uint32_t(value) >> 16);
  };
  putDword(0, page.top);
  putDword(2, page.left);
  putDword(4, page.right);
  putDword(6, page.bottom);
  putWord(block, 8, page.portrait ? 1 : 0);
  putWord(block, 9, 1);
  return block;
}

// For an 8500-thousandths page, a margin of 7500 is kept, while 7501 or any negative value becomes
// 1000.
int usableMargin(int margin, int pageThou) { return margin >= 0 && margin <= pageThou - 1000 ? margin : 1000; }

ReportOptions readReportOptions(LibraryStore& store, const std::string& libraryPath) {
  ReportOptions o;
  auto integer = [&](const char* name) { return int(store.VLM_GetIntegerOption(name, 0)); };
  o.twoColumns = flag(integer("PrintReportOption"));
  o.picturesRight = flag(integer("PrintReportOptionSide"));
  int size = integer("PrintReportImageSize");
  o.sizeIndex = size >= 0 && size < kReportSizes ? size : 0;
  o.head1 = cut(store.VLM_GetStringOption("PrintReportHead1", "Vellumine Library"), 79);
  // The second title defaults to the library path; both titles are cut to 79 characters.
  o.head2 = cut(store.VLM_GetStringOption("PrintReportHead2", cut(libraryPath, 79)), 79);
  o.head1Font = decodeFontBlock(store.VLM_GetArrayOption("PrintReportHead1Font", 0), ReportFont{120});
  o.head2Font = decodeFontBlock(store.VLM_GetArrayOption("PrintReportHead2Font", 0), ReportFont{100});
  o.bodyFont = decodeFontBlock(store.VLM_GetArrayOption("PrintReportBodyFont", 0), ReportFont{80});
  o.columns = store.VLM_GetArrayOption("PrintReportColumns", 0);
  o.fileNames = flag(integer("PrintReportFilenames"));
  o.columnNames = flag(integer("PrintReportShowColNames"));
  int separator = integer("PrintReportSepValue");
  o.separator = separator >= 0 && separator <= 5 ? separator : 0;
  o.separatorText = store.VLM_GetStringOption("PrintReportSepString", "; ");
  o.page = decodePageDefaults(store.VLM_GetArrayOption("PrintReportPageDefaults", 0));
  // The dialog's own rule: two columns take pictures at most 3 inches wide.
  if (o.twoColumns && o.sizeIndex >= 3) o.sizeIndex = 2;
  return o;
}

bool writeReportOptions(LibraryStore& store, const ReportOptions& o, bool write) {
  // Each later setter is called before the && ok, so every option is set even after one fails; the
  // result is false if any of them failed.
  bool ok = store.VLM_SetIntegerOption("PrintReportOption", o.twoColumns, write);
  ok = store.VLM_SetIntegerOption("PrintReportOptionSide", o.picturesRight, write) && ok;
  ok = store.VLM_SetIntegerOption("PrintReportImageSize", std::int16_t(o.sizeIndex), write) && ok;
  ok = store.VLM_SetStringOption("PrintReportHead1", cut(o.head1, 79), write) && ok;
  ok = store.VLM_SetStringOption("PrintReportHead2", cut(o.head2, 79), write) && ok;
  ok = store.VLM_SetArrayOption("PrintReportHead1Font", encodeFontBlock(o.head1Font), write) && ok;
  ok = store.VLM_SetArrayOption("PrintReportHead2Font", encodeFontBlock(o.head2Font), write) && ok;
  ok = store.VLM_SetArrayOption("PrintReportBodyFont", encodeFontBlock(o.bodyFont), write) && ok;
  ok = store.VLM_SetArrayOption("PrintReportColumns", o.columns, write) && ok;
  ok = store.VLM_SetIntegerOption("PrintReportFilenames", o.fileNames, write) && ok;
  ok = store.VLM_SetIntegerOption("PrintReportShowColNames", o.columnNames, write) && ok;
  ok = store.VLM_SetIntegerOption("PrintReportSepValue", std::int16_t(o.separator), write) && ok;
  ok = store.VLM_SetStringOption("PrintReportSepString", o.separatorText, write) && ok;
  ok = store.VLM_SetArrayOption("PrintReportPageDefaults", encodePageDefaults(o.page), write) && ok;
  return ok;
}

}  // namespace vlm::print
