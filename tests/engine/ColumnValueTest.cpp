// Column values of real photo entries: display values of every column type, the date and time
// strings, and the photo information text with its codes, labels, separator and column order.
#include <gtest/gtest.h>

#include "HeaderFixtures.h"
#include "TestLibrary.h"
#include "engine/ColumnValues.h"
#include "engine/InformationText.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// A date column is selected by its id for the date piece and by id + 256 for the time piece: 'D'
// is 68, so its time is 324.
constexpr int kDateCode = 'D';
constexpr int kTimeCode = 'D' + 256;

// SetUp builds six columns and four photos in a writer store. That store closes before the library
// is reopened read-only for the tests.
struct ValueFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  LibraryStore store;

  void SetUp() override {
    {
      LibraryStore writer;
      createLibrary(writer, path);
      for (const ColumnDefinition& c :
           {column("Title", 'T', 0, "%1"), column("Notes", 'N', 1, "%1"),
            column("Taken", 'D', 2, kDateTimeTemplate, "", "Date", "Time"),
            column("Event", 'E', 3, "%1%s\", \""),
            column("Persons", 'P', 4, kPairDisplay, kPairInput, "First Name", "Last Name"),
            column("Places", 'L', 6, "%1%c12\" (\"%2%c12\")\"%s\"; \"", kPairInput, "City", "Country")})
        ASSERT_TRUE(writer.VLM_AddColumn(c, true)) << writer.lastError();
      addPhoto(writer, {.name = "full.jpg",
                        .texts = {{'T', "Beach"}, {'N', "line one\nline two"}},
                        .dates = {{'D', {2003, 5, 12, timeOfDay(0, 15, 0)}}},
                        .lists = {{'E', {"Holiday", "Summer"}}},
                        .pairs = {{'P', {{"Ann", "Lee"}, {"Bob", ""}}}, {'L', {{"Oslo", "Norway"}, {"Rome", ""}}}}});
      // date-only has a date with time 0, bare has no values, and time-only has only a time with
      // year, month and day all zero.
      addPhoto(writer, {.name = "date-only.jpg", .dates = {{'D', {2003, 5, 12, 0}}}});
      addPhoto(writer, {.name = "bare.jpg"});
      addPhoto(writer, {.name = "time-only.jpg", .dates = {{'D', {0, 0, 0, timeOfDay(16, 0, 0)}}}});
    }
    ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  }
  // photo dereferences the lookup without a check, so only the four names written in SetUp may be
  // passed.
  const DirectoryInfo& photo(const char* name) { return *store.VLM_FindEntry(name, false); }
  const ColumnDefinition& col(char id) {
    for (const ColumnDefinition& c : store.columns())
      if (c.id == static_cast<std::uint8_t>(id)) return c;
    // col throws when no column has the id, so a mistyped id fails the test instead of reading a
    // wrong column.
    throw std::runtime_error("no column");
  }
  std::string text(const char* name, const std::vector<int>& codes, bool labels = false) {
    // Every information text built through this helper uses "; " between pieces.
    return photoInformationText(store.columns(), photo(name), codes, labels, "; ");
  }
};

TEST_F(ValueFixture, DisplayValuesOfEveryType) {
  const DirectoryInfo& full = photo("full.jpg");
  EXPECT_EQ(columnDisplayValue(full, col('T')), "Beach");
  EXPECT_EQ(columnDisplayValue(full, col('N')), "line one\nline two");
  // A time of 0:15 shows as 12:15:00 AM, and a date column joins its date and time with a newline.
  EXPECT_EQ(columnDisplayValue(full, col('D')), "5/12/2003\n12:15:00 AM");
  EXPECT_EQ(columnDisplayValue(full, col('E')), "Holiday, Summer");
  EXPECT_EQ(columnDisplayValue(full, col('P')), "Ann Lee, Bob");
  EXPECT_EQ(columnDisplayValue(full, col('L')), "Oslo (Norway); Rome");
  EXPECT_EQ(columnDateString(full, col('D')), "5/12/2003");
  EXPECT_EQ(columnTimeString(full, col('D')), "12:15:00 AM");
  // With no stored values, every column type shows an empty string.
  for (char id : {'T', 'N', 'D', 'E', 'P', 'L'}) EXPECT_EQ(columnDisplayValue(photo("bare.jpg"), col(id)), "") << id;
  EXPECT_EQ(columnDisplayValue(photo("date-only.jpg"), col('D')), "5/12/2003");
  EXPECT_EQ(columnTimeString(photo("date-only.jpg"), col('D')), "");
}

TEST_F(ValueFixture, UnknownTypeShowsNothing) {
  ColumnDefinition odd = col('T');
  // Type 9 matches no column type, so the value shows empty even though full.jpg has a title.
  odd.type = 9;
  EXPECT_EQ(columnDisplayValue(photo("full.jpg"), odd), "");
}

TEST_F(ValueFixture, SelectionListsEndAtThreeZerosOrAtTheEnd) {
  using Bytes = std::vector<std::uint8_t>;
  // The three zeros are looked for where an item starts (a pair may end in two zeros and its
  // skipped byte), so a text's own terminator does not count among them.
  EXPECT_EQ(parseTextList(Bytes{'a', 0, 0, 'b', 0, 0, 0, 0, 'c'}), (std::vector<std::string>{"a", "", "b"}));
  // Trace: after "a" and its terminator, the item at index 2 sees 0, 0, 'b', which is not three
  // zeros. Indices 2 and 3 each become an empty item, then "b" follows.
  EXPECT_EQ(parseTextList(Bytes{'a', 0, 0, 0, 'b'}), (std::vector<std::string>{"a", "", "", "b"}));
  EXPECT_EQ(parseTextList(Bytes{'a', 0, 'b'}), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(parseTextList(Bytes{0, 0}), std::vector<std::string>{});
  // Trace: "A" and "L" form a pair and the byte 9 after them is skipped. "B" is paired with an
  // empty text and its skipped byte, then three zeros end the list.
  auto pairs = parsePairList(Bytes{'A', 0, 'L', 0, 9, 'B', 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"A", "L"}, {"B", ""}}));
  // A pair cut short by the end of the value.
  EXPECT_EQ(parsePairList(Bytes{'A', 0, 'L'}), (std::vector<std::pair<std::string, std::string>>{{"A", "L"}}));
  // The year is two little-endian bytes, 0xD3 + 0x07 * 256 = 2003, and byte 4 is the month. A
  // missing day byte reads as 0.
  EXPECT_EQ(parseDateTime(Bytes{0xD3, 0x07, 0, 0, 5}).year, 2003u);
  EXPECT_EQ(parseDateTime(Bytes{0xD3, 0x07, 0, 0, 5}).month, 5u);
  EXPECT_EQ(parseDateTime(Bytes{0xD3, 0x07, 0, 0, 5}).day, 0u);
}

TEST_F(ValueFixture, InformationTextJoinsPiecesWithTheSeparator) {
  // The default selection follows the column order, and the date column gives both its date and
  // time codes. The file name is not part of it.
  std::vector<int> all = defaultInformationSelection(store.columns());
  EXPECT_EQ(all, (std::vector<int>{'T', 'N', kDateCode, kTimeCode, 'E', 'P', 'L'}));
  all.push_back(kFileNameCode);
  // In the information text, the note's newline becomes a space and the date and time share one
  // piece.
  EXPECT_EQ(text("full.jpg", all),
            "Beach; line one line two; 5/12/2003 12:15:00 AM; Holiday, Summer; Ann Lee, Bob; Oslo (Norway); Rome; "
            "full.jpg");
  EXPECT_EQ(text("full.jpg", all, true),
            "Title: Beach; Notes: line one line two; Taken: 5/12/2003 12:15:00 AM; Event: Holiday, Summer; "
            "Persons: Ann Lee, Bob; Places: Oslo (Norway); Rome; File Name: full.jpg");
  // Empty columns are dropped with their labels, so only the file name is left.
  EXPECT_EQ(text("bare.jpg", all, true), "File Name: bare.jpg");
  // Code 0 and columns without values add nothing, not even a separator.
  EXPECT_EQ(text("bare.jpg", {'T', 0, 'E'}), "");
}

TEST_F(ValueFixture, DateAndTimeCodes) {
  // The time joins its date with a space; a date without time still ends its piece.
  EXPECT_EQ(text("date-only.jpg", {kDateCode, kTimeCode, kFileNameCode}), "5/12/2003; date-only.jpg");
  EXPECT_EQ(text("time-only.jpg", {kDateCode, kTimeCode, kFileNameCode}, true),
            "Time: 4:00:00 PM; File Name: time-only.jpg");
  EXPECT_EQ(text("full.jpg", {kTimeCode, kDateCode}, true), "Time: 12:15:00 AM; Taken: 5/12/2003");
  EXPECT_EQ(text("full.jpg", {kDateCode, 'T', kTimeCode}), "5/12/2003; Beach; 12:15:00 AM");
}

TEST_F(ValueFixture, FileNameAndOneColumnEndWithoutSeparator) {
  EXPECT_EQ(text("full.jpg", {kFileNameCode, 'T'}), "full.jpg; Beach");
  EXPECT_EQ(photoInformationText(store.columns(), photo("full.jpg"), {'T'}, false, ""), "Beach");
}

TEST_F(ValueFixture, CodesFollowTheSelectionOrTheColumnOrder) {
  const std::vector<ColumnDefinition>& columns = store.columns();
  std::vector<int> selection = {'T', kTimeCode, kDateCode, 'P', 0};
  EXPECT_EQ(informationCodes(columns, selection, true, nullptr),
            (std::vector<int>{'T', kTimeCode, kDateCode, 'P', 0, kFileNameCode}));
  EXPECT_EQ(informationCodes(columns, selection, false, nullptr), (std::vector<int>{'T', kTimeCode, kDateCode, 'P', 0}));

  // The list shows Persons, the file name, Title, Taken (positions 2.. are columns, 8 the file name).
  const int persons = 2 + 4, fileName = static_cast<int>(columns.size()) + 2, title = 2 + 0, taken = 2 + 2;
  // Positions 2 to 7 stand for the columns in order and 8 for the file name. Codes come out in
  // list order, taking only what the selection holds. Title's time code comes before its date
  // code, as in the selection. Notes, Event, Places and the 0 code drop out.
  std::vector<int> order = {0, 1, persons, fileName, title, taken, 2 + 1, 2 + 3, 2 + 5};
  std::vector<int> codes = informationCodes(columns, selection, true, &order);
  EXPECT_EQ(codes, (std::vector<int>{'P', kFileNameCode, 'T', kTimeCode, kDateCode}));
  EXPECT_EQ(text("full.jpg", codes), "Ann Lee, Bob; full.jpg; Beach; 12:15:00 AM; 5/12/2003");

  // Only the first 18 codes of a selection count.
  std::vector<int> long_selection(18, 0);
  // Eighteen zero codes fill the limit, so the 'T' appended after them is cut off.
  long_selection.push_back('T');
  EXPECT_EQ(informationCodes(columns, long_selection, false, nullptr).size(), 18u);
}

}  // namespace
