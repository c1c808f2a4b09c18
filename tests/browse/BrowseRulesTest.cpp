// Date parsing and ranges, word and item matching, grid layout and the drag block.
#include <gtest/gtest.h>

#include "browse/DragBlock.h"
#include "browse/FilterRules.h"
#include "browse/GridLayout.h"

using namespace vlm;

// parseTypedDate's second argument is the current year, which fixes the century of two-digit
// years: with 2026, "26" is 2026 but "30" is 1930 and "99" is 1999, while with 1999 "05" is 1905.
// Empty text is valid and all zero, and a month/year pair leaves the day at 0. A bare year of 2101
// is accepted, but a full date in 2101 is rejected.
TEST(TypedDate, AcceptsTheStatedFormatsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool valid;
    int y, m, d;
  };
  const Case cases[] = {
      {"", true, 0, 0, 0},          {"2000", true, 2000, 0, 0},      {"99", true, 1999, 0, 0},
      {"26", true, 2026, 0, 0},     {"30", true, 1930, 0, 0},        {"6/2000", true, 2000, 6, 0},
      {"06-00", true, 2000, 6, 0},  {"12/31/2000", true, 2000, 12, 31}, {"2/29/00", true, 2000, 2, 29},
      {"2101", true, 2101, 0, 0},   {"1/1/2101", false, 0, 0, 0},    {"13/1/2000", false, 0, 0, 0},
      {"1/32/2000", false, 0, 0, 0}, {"13/2000", false, 0, 0, 0},    {"200", false, 0, 0, 0},
      {"1/2/3/4", false, 0, 0, 0},  {"1.2.2000", false, 0, 0, 0},    {"123/2000", false, 0, 0, 0},
      {"01/01/20000", false, 0, 0, 0}, {"/2000", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto date = parseTypedDate(c.text, 2026);
    // ASSERT stops at the first case whose validity differs, because the fields of a missing date
    // cannot be read.
    ASSERT_EQ(date.has_value(), c.valid) << c.text;
    if (!date) continue;
    EXPECT_EQ(date->year, c.y) << c.text;
    EXPECT_EQ(date->month, c.m) << c.text;
    EXPECT_EQ(date->day, c.d) << c.text;
  }
  EXPECT_EQ(parseTypedDate("30", 1999)->year, 1930);
  EXPECT_EQ(parseTypedDate("05", 1999)->year, 1905);
}

// The range helper passes true to dateRange only when both texts are empty. A year spans January 1
// to December 31, and a month its first to last day. dayNumber gives February 29, 2000 the same
// number as March 1, so a March range contains it. With both ends empty, only the all-zero date
// falls inside.
TEST(DateRange, YearsAndMonthsSpanTheirWholeLength) {
  auto range = [](const char* from, const char* to) {
    auto a = parseTypedDate(from, 2026), b = parseTypedDate(to, 2026);
    return dateRange(*a, *b, !*from && !*to);
  };
  auto inside = [](DayRange r, int y, int m, int d) {
    long n = dayNumber(y, m, d);
    return r.start <= n && n <= r.end;
  };
  DayRange year = range("2000", "2000");
  EXPECT_TRUE(inside(year, 2000, 1, 1));
  EXPECT_TRUE(inside(year, 2000, 12, 31));
  EXPECT_FALSE(inside(year, 1999, 12, 31));
  EXPECT_FALSE(inside(year, 2001, 1, 1));
  DayRange june = range("6/2000", "6/2000");
  EXPECT_TRUE(inside(june, 2000, 6, 30));
  EXPECT_TRUE(inside(june, 2000, 6, 1));
  EXPECT_FALSE(inside(june, 2000, 5, 31));
  EXPECT_FALSE(inside(june, 2000, 7, 1));
  EXPECT_EQ(dayNumber(2000, 2, 29), dayNumber(2000, 3, 1));
  EXPECT_TRUE(inside(range("3/2000", "3/2000"), 2000, 2, 29));
  DayRange empty = range("", "");
  EXPECT_TRUE(inside(empty, 0, 0, 0));
  EXPECT_FALSE(inside(empty, 2000, 1, 1));
  EXPECT_FALSE(inside(range("2000", ""), 2000, 6, 1));  // the end is the last day of year 0
}

// Words are split on runs of spaces, CR and LF, and trimming removes those characters at both
// ends. Any needs one listed word and All needs every one. ExactPhrase rejects "Rome, then Paris",
// which All accepts. An empty filter matches under All.
TEST(WordFilter, AnyAllAndExactPhraseAreCaseSensitive) {
  EXPECT_EQ(trimFilterText("  Rome Paris \r "), "Rome Paris");
  EXPECT_EQ(splitFilterWords("Rome  Paris\r\nLondon"), (std::vector<std::string>{"Rome", "Paris", "London"}));
  EXPECT_TRUE(wordsMatch("We were in Paris", "Rome Paris", WordMatch::Any));
  EXPECT_FALSE(wordsMatch("We were in Paris", "Rome Paris", WordMatch::All));
  EXPECT_TRUE(wordsMatch("Rome, then Paris", "Rome Paris", WordMatch::All));
  EXPECT_FALSE(wordsMatch("Rome, then Paris", "Rome Paris", WordMatch::ExactPhrase));
  EXPECT_FALSE(wordsMatch("Rome", "rome", WordMatch::Any));
  EXPECT_TRUE(wordsMatch("anything", "", WordMatch::All));
}

// An empty filter list matches nothing under All but everything under None, and a photo with no
// items fails All. Item names compare case-sensitively.
TEST(ItemFilter, AnyAllNone) {
  std::vector<std::string> photo = {"Anna", "Ben"};
  EXPECT_TRUE(itemsMatch(photo, {"Ben", "Carl"}, ItemMatch::Any));
  EXPECT_FALSE(itemsMatch(photo, {"Ben", "Carl"}, ItemMatch::All));
  EXPECT_TRUE(itemsMatch(photo, {"Ben", "Anna"}, ItemMatch::All));
  EXPECT_FALSE(itemsMatch(photo, {}, ItemMatch::All));
  EXPECT_FALSE(itemsMatch({}, {"Anna"}, ItemMatch::All));
  EXPECT_TRUE(itemsMatch(photo, {}, ItemMatch::None));
  EXPECT_FALSE(itemsMatch(photo, {"Anna"}, ItemMatch::None));
  EXPECT_FALSE(itemsMatch(photo, {"anna"}, ItemMatch::Any));
}

// Width 700 gives 8 small columns of 87 x 65 or 5 large ones of 139 x 104. The column count stops
// at 8 even at width 5000, and a width of 20 still gets one 32 x 24 cell. In every case the cell
// height is three quarters of the width, rounded down (87 * 3 / 4 = 65).
TEST(GridLayout, ColumnsAndCellsFollowTheWidth) {
  struct Case {
    int width;
    bool large;
    int columns, cellWidth, cellHeight;
  };
  const Case cases[] = {
      {700, false, 8, 87, 65}, {700, true, 5, 139, 104}, {99, false, 1, 97, 72},
      {20, false, 1, 32, 24},  {100, false, 2, 49, 36},  {5000, true, 8, 624, 468},
  };
  for (const Case& c : cases) {
    GridLayout g = GridLayout::forWidth(c.width, c.large);
    EXPECT_EQ(g.columns, c.columns) << c.width;
    EXPECT_EQ(g.cellWidth, c.cellWidth) << c.width;
    EXPECT_EQ(g.cellHeight, c.cellHeight) << c.width;
  }
  GridLayout g = GridLayout::forWidth(700, false);  // 8 columns of 87 x 65
  // hit takes x, y and the item count. The point (87 * 3 + 5, 66) is column 3 of row 1, so the
  // index is 8 + 3 = 11.
  EXPECT_EQ(g.hit(0, 0, 20), 0);
  EXPECT_EQ(g.hit(87 * 3 + 5, 65 + 1, 20), 11);
  // Row 2, column 7 would be index 23. With 20 items the hit gives 19, the last one.
  EXPECT_EQ(g.hit(87 * 7 + 1, 65 * 2 + 1, 20), 19);  // past the last item of a partly filled row
  EXPECT_EQ(g.hit(10, 65 * 3 + 1, 20), -1);          // below the rows
  EXPECT_EQ(g.hit(87 * 8 + 1, 0, 20), -1);           // right of the last column
}

// block[0] holds the byte count of the names, 13 for "a.jpg\0bb.jpg\0". The library path starts at
// byte 4 and the names at byte 264, each ending in a zero. In both cases checked, the size is 265
// plus that count, and the last byte is zero.
TEST(DragBlock, LayoutAndTheTenThousandByteRule) {
  std::vector<std::uint8_t> block = buildDragBlock("/home/me/lib.vlm", {"a.jpg", "bb.jpg"});
  ASSERT_EQ(block.size(), 265u + 13u);
  EXPECT_EQ(block[0], 13);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[4])), "/home/me/lib.vlm");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[264]), 13), std::string("a.jpg\0bb.jpg\0", 13));
  EXPECT_EQ(block.back(), 0);
  // 2,000 names of 14 bytes each with their zeros would need 28,000 bytes. The checks below bound
  // how many the builder keeps: a whole number of names, a block under 10,014 bytes, and one more
  // name reaching at least 10,000.
  std::vector<std::string> many(2000, "IMG_00001.jpg");  // 13 characters each
  std::vector<std::uint8_t> capped = buildDragBlock("/x.vlm", many);
  // The count no longer fits one byte, so it is read from the first three bytes, lowest first.
  std::uint32_t n = capped[0] | capped[1] << 8 | capped[2] << 16;
  EXPECT_EQ(n % 14, 0u);
  EXPECT_LT(n + 265, 10000u + 14u);
  EXPECT_GE(n + 265 + 14, 10000u);  // one more name would not have fitted
  EXPECT_EQ(capped.size(), n + 265);
}
