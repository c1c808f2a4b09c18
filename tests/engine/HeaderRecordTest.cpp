// The header record: both layouts, records spread over several system blocks, every load check
// with its message, the rewrite in layout A and the column validation that guards it.
#include <gtest/gtest.h>

#include <cstring>

#include "HeaderFixtures.h"
#include "TestLibrary.h"
#include "engine/HeaderRecordCodec.h"
#include "engine/Messages.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Checks how LibraryStore loads and rewrites the header record held in block 0 and in its chain of
// system blocks. Libraries are either built through the engine, whose header writes are layout A,
// or given a hand-made layout-B record over block 0. Opens then check the columns, the options and
// the settings mirror. Corruptions are patched, one at a time, into a fresh copy of a good file,
// and openFails collects the resulting message. Refused writes, and writes broken by injected I/O
// faults, must leave the file byte-identical. sampleColumns cycles through text, Date/Time and
// pair column types.
std::vector<ColumnDefinition> sampleColumns(int count) {
  std::vector<ColumnDefinition> columns;
  for (int i = 0; i < count; ++i) {
    std::string name = "Column " + std::to_string(i);
    switch (i % 3) {
      case 0: columns.push_back(column(name, static_cast<char>('A' + i % 60), 0, "%1")); break;
      case 1: columns.push_back(column(name, static_cast<char>('A' + i % 60), 2, kDateTimeTemplate, "", "Date", "Time")); break;
      default:
        columns.push_back(column(name, static_cast<char>('A' + i % 60), 4, kPairDisplay, kPairInput, "First", "Last"));
    }
  }
  return columns;
}

void expectSameColumns(const std::vector<ColumnDefinition>& actual, const std::vector<ColumnDefinition>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const ColumnDefinition &a = actual[i], &e = expected[i];
    // Compares every stored field in one std::tie, so a mismatch reports its column index.
    EXPECT_EQ(std::tie(a.width, a.name, a.id, a.type, a.flag, a.displayFormat, a.inputFormat, a.fieldName, a.fieldName2),
              std::tie(e.width, e.name, e.id, e.type, e.flag, e.displayFormat, e.inputFormat, e.fieldName, e.fieldName2))
        << i;
  }
}

std::uint32_t nextSystemBlock(const std::string& path, std::uint32_t n) {
  std::uint32_t next = 0;
  // A link of 0 ends the system-block chain.
  patchBlock(path, n, [&](Block& b) { next = readU32(&b[kSystemNext]); });
  return next;
}

struct HeaderFixture : ::testing::Test {
  TempDir dir;
  std::string path = dir.file("lib.vlm");
  // Texts handed to the message sink during openFails, in order.
  std::vector<std::string> boxes;

  // A library with the given columns and three options, written through the engine.
  void build(const std::vector<ColumnDefinition>& columns) {
    LibraryStore writer;
    createLibrary(writer, path);
    for (const ColumnDefinition& c : columns) ASSERT_TRUE(writer.VLM_AddColumn(c, true)) << writer.lastError();
    ASSERT_TRUE(writer.VLM_SetIntegerOption("PictureDelay", 7, true)) << writer.lastError();
    OptionArray codes;
    // Element i holds i x 100 - 1, so element 0 is -1 and element 23 is 2299, the two values
    // checked later.
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<std::int16_t>(i * 100 - 1);
    ASSERT_TRUE(writer.VLM_SetArrayOption("Options_PV_OutputColumns", codes, true));
    ASSERT_TRUE(writer.VLM_SetStringOption("PictureShowSepString", "; ", true));
  }

  // Opens for reading and expects a failure; returns lastError.
  std::string openFails() {
    LibraryStore store;
    store.setMessageSink([this](const std::string& text) { boxes.push_back(text); });
    // A failed open must leave the store closed, with no columns and no options loaded.
    EXPECT_FALSE(store.VLM_OpenLibrary(path, false));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.columns().empty());
    EXPECT_TRUE(store.options().empty());
    return store.lastError();
  }
};

TEST_F(HeaderFixture, NewLibraryReadsAsLayoutBWithoutColumnsOrOptions) {
  { LibraryStore writer; createLibrary(writer, path); }
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  EXPECT_TRUE(store.columns().empty());
  EXPECT_TRUE(store.options().empty());
  EXPECT_EQ(store.lastError(), "");
}

TEST_F(HeaderFixture, LayoutBCarriesOptionsBeforeColumns) {
  { LibraryStore writer; createLibrary(writer, path); }
  ColumnDefinition title = column("Title", 'T', 0, "%1", "%1", "Title");
  // A nonzero flag byte and a negative width must survive layout-B loading unchanged.
  title.flag = 0x5A;
  title.width = -3;
  putBlockZero(path, layoutBRecord({integerOptionRecord("Zoom", -2), stringOptionRecord("JPEGQuality", "75")},
                                   {columnRecord(title)}));
  MemoryMirror mirror;
  LibraryStore store;
  store.setSettingsMirror(&mirror);
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  expectSameColumns(store.columns(), {title});
  EXPECT_EQ(store.VLM_GetIntegerOption("Zoom", 0), -2);
  EXPECT_EQ(store.VLM_GetStringOption("JPEGQuality", ""), "75");
  // Every open copies integer and string options into the settings store.
  EXPECT_EQ(mirror.integers, (std::map<std::string, int>{{"Zoom", -2}}));
  EXPECT_EQ(mirror.strings, (std::map<std::string, std::string>{{"JPEGQuality", "75"}}));
}

TEST_F(HeaderFixture, LayoutBWithoutOptions) {
  { LibraryStore writer; createLibrary(writer, path); }
  ColumnDefinition title = column("Title", 'T', 0, "%1");
  putBlockZero(path, layoutBRecord({}, {columnRecord(title)}));
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  expectSameColumns(store.columns(), {title});
  EXPECT_TRUE(store.options().empty());
}

TEST_F(HeaderFixture, RewriteIsLayoutAAndReadsBack) {
  std::vector<ColumnDefinition> columns = sampleColumns(3);
  build(columns);
  std::vector<std::uint8_t> bytes = readFile(path);
  // Columns start at 104, and three 155-byte columns end at 569. The option count sits at 573 and
  // the option records start at 577. Integer (30), array (76) and string (108) records then bring
  // the total to 791.
  EXPECT_EQ(readU16(&bytes[kHeaderColumnOffset]), 104);
  EXPECT_EQ(readU16(&bytes[kHeaderOptionCountOffset]), 104 + 3 * 155 + 4);
  EXPECT_EQ(readU16(&bytes[kHeaderTotalLength]), 104 + 3 * 155 + 8 + 30 + 76 + 108);
  // All 791 bytes fit in block 0, so no continuation block is linked.
  EXPECT_EQ(readU32(&bytes[kSystemNext]), 0u);

  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  expectSameColumns(store.columns(), columns);
  ASSERT_EQ(store.options().size(), 3u);
  EXPECT_EQ(store.VLM_GetIntegerOption("PictureDelay", 0), 7);
  EXPECT_EQ(store.VLM_GetArrayOption("Options_PV_OutputColumns", 0)[23], 2299);
  EXPECT_EQ(store.VLM_GetArrayOption("Options_PV_OutputColumns", 0)[0], -1);
  EXPECT_EQ(store.VLM_GetStringOption("PictureShowSepString", ""), "; ");
}

TEST_F(HeaderFixture, RecordSpreadOverSeveralSystemBlocks) {
  std::vector<ColumnDefinition> columns = sampleColumns(60);  // 104 + 60 x 155 + options: three blocks
  build(columns);
  // The chain must hold exactly three blocks, and the third must end it with a zero link.
  std::uint32_t second = nextSystemBlock(path, 0);
  ASSERT_NE(second, 0u);
  std::uint32_t third = nextSystemBlock(path, second);
  ASSERT_NE(third, 0u);
  EXPECT_EQ(nextSystemBlock(path, third), 0u);

  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  expectSameColumns(store.columns(), columns);
  EXPECT_EQ(store.VLM_GetStringOption("PictureShowSepString", ""), "; ");
  // The full database check is also expected to pass with the record spread over three blocks.
  EXPECT_EQ(store.VLM_VerifyDatabase(nullptr), 1) << store.lastError();
}

TEST_F(HeaderFixture, ShorterRecordFreesContinuationBlocksItNoLongerNeeds) {
  build(sampleColumns(60));
  std::uint32_t second = nextSystemBlock(path, 0);
  std::uint32_t third = nextSystemBlock(path, second);
  // End the column list after five columns: the rewritten record then fits in block 0.
  patchBlock(path, 0, [](Block& b) { writeU16(&b[104 + 5 * 155], 0); });
  {
    LibraryStore writer;
    ASSERT_TRUE(writer.VLM_OpenLibraryForWriting(path)) << writer.lastError();
    ASSERT_EQ(writer.columns().size(), 5u);
    // Changing an option rewrites the header as five columns. The test expects that record to fit
    // in block 0 and blocks second and third to be released.
    ASSERT_TRUE(writer.VLM_SetIntegerOption("PictureDelay", 9, true)) << writer.lastError();
  }
  EXPECT_EQ(nextSystemBlock(path, 0), 0u);
  std::vector<std::uint8_t> bytes = readFile(path);
  for (std::uint32_t freed : {second, third}) {
    EXPECT_TRUE(std::all_of(bytes.begin() + freed * kBlockSize, bytes.begin() + (freed + 1) * kBlockSize,
                            [](std::uint8_t b) { return b == 0; }))
        << freed;
    // Block 1 holds the allocation bitmap at kAllocBitmap, one bit per block with the lowest bit
    // first. For example, block 10 is bit 2 of byte 1.
    EXPECT_EQ(bytes[kBlockSize + kAllocBitmap + freed / 8] >> (freed % 8) & 1, 0) << freed;
  }
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  EXPECT_EQ(store.columns().size(), 5u);
  EXPECT_EQ(store.VLM_GetIntegerOption("PictureDelay", 0), 9);
  EXPECT_EQ(store.VLM_VerifyDatabase(nullptr), 1) << store.lastError();
}

TEST_F(HeaderFixture, TotalLengthZeroIsReadAs8192) {
  std::vector<ColumnDefinition> columns = sampleColumns(30);  // two blocks
  build(columns);
  // Thirty columns span two blocks. With the stored total zeroed, the load must still read both
  // blocks and recover every column and option.
  patchBlock(path, 0, [](Block& b) { writeU16(&b[kHeaderTotalLength], 0); });
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  expectSameColumns(store.columns(), columns);
  EXPECT_EQ(store.VLM_GetIntegerOption("PictureDelay", 0), 7);
}

TEST_F(HeaderFixture, ContinuationFailures) {
  build(sampleColumns(30));
  std::vector<std::uint8_t> good = readFile(path);
  std::uint32_t second = nextSystemBlock(path, 0);

  // Altering the first byte of the continuation block makes the open fail with kBadHeaderRecord.
  patchBlock(path, second, [](Block& b) { b[0] = 'X'; });
  EXPECT_EQ(openFails(), msg::kBadHeaderRecord);

  writeFile(path, good);
  // A next link of 0x00FFFFFF points far past the end of this small file.
  patchBlock(path, 0, [](Block& b) { writeU32(&b[kSystemNext], 0x00FFFFFF); });
  EXPECT_EQ(openFails(), msg::kNoHeaderRecord);

  // A continuation chain that loops: whole block payloads are counted, so it ends once the
  // blocks read exceed the record's length.
  writeFile(path, good);
  // The second block now links to itself.
  patchBlock(path, second, [&](Block& b) { writeU32(&b[kSystemNext], second); });
  boxes.clear();
  EXPECT_EQ(openFails(), msg::kNoHeaderRecord);
  // Besides lastError, exactly one kInvalidDatabaseFormat message reaches the sink.
  EXPECT_EQ(boxes, std::vector<std::string>{msg::kInvalidDatabaseFormat});

  // A record that fits in block 0 may not have a continuation at all.
  writeFile(path, good);
  patchBlock(path, 0, [](Block& b) { writeU16(&b[kHeaderTotalLength], 4000); });
  boxes.clear();
  EXPECT_EQ(openFails(), msg::kNoHeaderRecord);
  EXPECT_EQ(boxes, std::vector<std::string>{msg::kInvalidDatabaseFormat});
}

TEST_F(HeaderFixture, RecordFailuresNameTheirPart) {
  build(sampleColumns(3));
  std::vector<std::uint8_t> good = readFile(path);
  // Header (104), three columns (465), then 8 bytes to the first option record. The u32 at options
  // - 4 is the option count.
  const std::size_t options = 104 + 3 * 155 + 8;  // first option record (the integer one)
  struct Case {
    const char* what;
    std::function<void(Block&)> edit;
    const char* expected;
  };
  // Offsets within a column record: its u16 length at 0, name from 4, display format from 23,
  // field name from 123, field name 2 from 139. Each fill overwrites the zero that ends its field.
  const Case cases[] = {
      {"name of 16 characters running into the id", [](Block& b) { std::fill_n(&b[104 + 4], 16, 'N'); },
       msg::kInvalidColumnInformation},
      {"display format without its terminator", [](Block& b) { std::fill_n(&b[104 + 155 + 23], 51, 'D'); },
       msg::kInvalidColumnInformation},
      {"field name running into field name 2", [](Block& b) { std::fill_n(&b[104 + 123], 17, 'F'); },
       msg::kInvalidColumnInformation},
      {"column list running past the record", [](Block& b) { writeU16(&b[kHeaderTotalLength], 300); },
       msg::kInvalidColumnInformation},
      {"column record longer than the record", [](Block& b) { writeU16(&b[104], 5000); },
       msg::kInvalidColumnInformation},
      {"option of unknown kind", [&](Block& b) { b[options] = 3; }, msg::kInvalidOptions},
      {"integer option of the wrong length", [&](Block& b) { b[options + 1] = 31; }, msg::kInvalidOptions},
      {"option count beyond the records", [&](Block& b) { writeU32(&b[options - 4], 0xFFFFFFFF); },
       msg::kInvalidOptions},
      {"option count outside the record", [](Block& b) { writeU16(&b[kHeaderOptionCountOffset], 60000); },
       msg::kInvalidOptions},
      {"negative total length", [](Block& b) { writeU16(&b[kHeaderTotalLength], 0x8000); }, msg::kOutOfMemory},
  };
  for (const Case& c : cases) {
    // Each case starts again from the good file, so only one corruption is present at a time.
    writeFile(path, good);
    patchBlock(path, 0, c.edit);
    EXPECT_EQ(openFails(), c.expected) << c.what;
  }
}

TEST_F(HeaderFixture, LayoutBOptionRecordsAreSkippedWithinTheRecord) {
  { LibraryStore writer; createLibrary(writer, path); }
  std::vector<std::uint8_t> zeroLength = integerOptionRecord("Zoom", 1);
  zeroLength[1] = 0;
  // An option record claiming length 0 and an option count of 1000000 with only one record must
  // both be refused as kInvalidOptions.
  putBlockZero(path, layoutBRecord({zeroLength}, {}));
  EXPECT_EQ(openFails(), msg::kInvalidOptions);
  std::vector<std::uint8_t> record = layoutBRecord({integerOptionRecord("Zoom", 1)}, {});
  writeU32(&record[104], 1000000);
  putBlockZero(path, record);
  EXPECT_EQ(openFails(), msg::kInvalidOptions);
}

TEST_F(HeaderFixture, OptionNameMayFillItsWholeField) {
  { LibraryStore writer; createLibrary(writer, path); }
  const std::string name(26, 'n');
  // A 26-character name fills its field with no zero after it and must still read back whole, with
  // the value 0x4141.
  putBlockZero(path, layoutBRecord({integerOptionRecord(name, 0x4141)}, {}));
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  ASSERT_EQ(store.options().size(), 1u);
  EXPECT_EQ(store.options()[0].name, name);
  EXPECT_EQ(store.VLM_GetIntegerOption(name, 0), 0x4141);
}

TEST_F(HeaderFixture, FieldName2IsWrittenWithItsTerminatorOrRefused) {
  // Field name 2 of a Date/Time column is not validated: 15 characters survive a rewrite with the
  // zero that ends them; 16, which the load accepts, would run into the next column and are
  // refused rather than cut.
  { LibraryStore writer; createLibrary(writer, path); }
  ColumnDefinition fits = column("Taken", 'D', 2, kDateTimeTemplate, "", "Date", "Fifteen chars!!");
  ColumnDefinition next = column("Title", 'T', 0, "%1");
  putBlockZero(path, layoutBRecord({}, {columnRecord(fits), columnRecord(next)}));
  {
    LibraryStore writer;
    ASSERT_TRUE(writer.VLM_OpenLibraryForWriting(path)) << writer.lastError();
    ASSERT_TRUE(writer.VLM_SetIntegerOption("PictureDelay", 1, true)) << writer.lastError();
  }
  std::vector<std::uint8_t> bytes = readFile(path);
  ASSERT_EQ(readU16(&bytes[kHeaderColumnOffset]), 104);
  // The rewrite keeps the columns at 104, so field name 2 of the first column starts at 104 + 139.
  EXPECT_EQ(fieldText(&bytes[104 + 139], 32), "Fifteen chars!!");
  LibraryStore store;
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false)) << store.lastError();
  expectSameColumns(store.columns(), {fits, next});
  store.VLM_CloseLibrary();

  ColumnDefinition tooLong = column("Taken", 'D', 2, kDateTimeTemplate, "", "Date", "Sixteen chars!!!");
  std::vector<std::uint8_t> raw = columnRecord(fits);
  std::memcpy(&raw[139], tooLong.fieldName2.data(), 16);  // the encoder would not write it
  putBlockZero(path, layoutBRecord({}, {raw}));
  std::vector<std::uint8_t> before = readFile(path);
  LibraryStore writer;
  ASSERT_TRUE(writer.VLM_OpenLibraryForWriting(path)) << writer.lastError();
  expectSameColumns(writer.columns(), {tooLong});
  // The load accepted the 16-character field name 2, but the rewrite is refused with a message
  // naming the field and the column. Adding a column with such a field name fails as well, and the
  // file stays unchanged.
  EXPECT_FALSE(writer.VLM_SetIntegerOption("PictureDelay", 1, true));
  EXPECT_EQ(writer.lastError(), "Field name 2\"Sixteen chars!!!\" for column Taken is invalid");
  EXPECT_FALSE(writer.VLM_AddColumn(column("Notes", 'N', 0, "%1", "%1", "Notes", "Sixteen chars!!!"), true));
  writer.VLM_CloseLibrary();
  EXPECT_EQ(readFile(path), before);
}

TEST_F(HeaderFixture, ValidationRefusesBadColumnsAndLeavesTheFileAlone) {
  build({column("Title", 'T', 0, "%1")});
  std::vector<std::uint8_t> before = readFile(path);
  struct Case {
    ColumnDefinition column;
    std::string expected;
  };
  const std::string long50(50, 'x');
  // Names and field names are refused when empty or 16 characters long. Input formats are refused
  // when empty for type 3 or 50 characters long. Also refused: an empty display format for type 1,
  // a pair column without field name 2, and type 8.
  const Case cases[] = {
      {column("", 'A', 0, "%1"), "Column name #1 is invalid"},
      {column("Sixteen chars!!!", 'A', 0, "%1"), "Column name #1 is invalid"},
      {column("Notes", 'A', 0, "%1", "%1", ""), "Field name\"\" for column Notes is invalid"},
      {column("Notes", 'A', 0, "%1", "%1", "Sixteen chars!!!"),
       "Field name\"Sixteen chars!!!\" for column Notes is invalid"},
      {column("Events", 'A', 3, "%1", ""), "Input Format String\"\" for column Events is invalid"},
      {column("Notes", 'A', 0, "%1", long50), "Input Format String\"" + long50 + "\" for column Notes is invalid"},
      {column("Notes", 'A', 1, ""), "Display Format String\"\" for column Notes is invalid"},
      {column("Persons", 'A', 4, kPairDisplay, kPairInput, "First", ""),
       "Field name 2\"\" for column Persons is invalid"},
      {column("Odd", 'A', 8, "%1", "%1", "F", "G"), "Column Type for column Odd is invalid"},
  };
  LibraryStore writer;
  ASSERT_TRUE(writer.VLM_OpenLibraryForWriting(path));
  for (const Case& c : cases) {
    EXPECT_FALSE(writer.VLM_AddColumn(c.column, true)) << c.expected;
    EXPECT_EQ(writer.lastError(), c.expected);
    // A refused column is never added, so the count stays at the single column the library was
    // built with.
    EXPECT_EQ(writer.columns().size(), 1u);
  }
  // A Date/Time column needs no input format; a text column's field name 2 is not looked at.
  EXPECT_TRUE(writer.VLM_AddColumn(column("Taken", 'D', 2, kDateTimeTemplate, "", "Date", "Time"), false));
  EXPECT_TRUE(writer.VLM_AddColumn(column("Title 2", 'U', 0, "%1", "%1", "Title"), false));
  EXPECT_FALSE(writer.findInvalidColumn()) << writer.lastError();

  // A 27-character option name is longer than the 26-byte field. It is refused as
  // kOptionsCorrupted and not stored, so the default -5 comes back.
  EXPECT_FALSE(writer.VLM_SetIntegerOption(std::string(27, 'o'), 1, true));
  EXPECT_EQ(writer.lastError(), msg::kOptionsCorrupted);
  EXPECT_EQ(writer.VLM_GetIntegerOption(std::string(27, 'o'), -5), -5);
  writer.VLM_CloseLibrary();
  EXPECT_EQ(readFile(path), before);
}

TEST_F(HeaderFixture, ReadOnlyLibraryKeepsOptionChangesInMemory) {
  build({column("Title", 'T', 0, "%1")});
  std::vector<std::uint8_t> before = readFile(path);
  MemoryMirror mirror;
  LibraryStore store;
  store.setSettingsMirror(&mirror);
  ASSERT_TRUE(store.VLM_OpenLibrary(path, false));
  // Opened without writing, options still change in memory and in the mirror, but an explicit
  // header write fails with kWriteError.
  EXPECT_TRUE(store.VLM_SetIntegerOption("PictureDelay", 3, true));
  EXPECT_TRUE(store.VLM_SetStringOption("JPEGQuality", "90", true));
  EXPECT_EQ(store.VLM_GetIntegerOption("PictureDelay", 0), 3);
  EXPECT_EQ(mirror.integers["PictureDelay"], 3);
  EXPECT_FALSE(store.VLM_WriteHeaderRecord());
  EXPECT_EQ(store.lastError(), msg::kWriteError);
  store.VLM_CloseLibrary();
  EXPECT_EQ(readFile(path), before);
}

TEST_F(HeaderFixture, FailingWriteLeavesFileAndOptionsAsTheyWere) {
  build(sampleColumns(30));
  std::vector<std::uint8_t> before = readFile(path);
  // The record takes block 0 and one continuation block: break either write.
  for (int failAt = 0; failAt < 2; ++failAt) {
    auto plan = std::make_shared<FaultPlan>();
    LibraryStore writer;
    writer.setIoWrapper(faultyIo(plan));
    ASSERT_TRUE(writer.VLM_OpenLibraryForWriting(path));
    // failWrite counts from the writes done so far, so failAt 0 breaks the first write of the
    // rewrite and failAt 1 the second.
    plan->failWrite = plan->writes + failAt;
    // 79 characters fit the 80-byte text field, so only the I/O fault can make this fail.
    EXPECT_FALSE(writer.VLM_SetStringOption("PictureShowSepString", std::string(79, 's'), true)) << failAt;
    EXPECT_EQ(writer.lastError(), msg::kWriteError);
    // After the failed write, the option keeps its old value in memory too.
    EXPECT_EQ(writer.VLM_GetStringOption("PictureShowSepString", ""), "; ");
    writer.VLM_CloseLibrary();
    EXPECT_EQ(readFile(path), before) << failAt;
  }
}

}  // namespace
