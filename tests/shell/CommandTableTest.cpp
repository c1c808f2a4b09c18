/*
 * Checks the command table against window states built by small helpers, each adding flags to the
 * previous state. For each listed command, ruleAllows on its rule must match a string of 0s and 1s
 * with one character per state. Further tests cover Paste's two extra conditions, the uniqueness
 * of command ids, and the menu text of three commands.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/CommandIds.h"
#include "shell/CommandTable.h"

using namespace vlm;

namespace {

WindowState none() { return {}; }
WindowState library() {
  WindowState s;
  s.libraryOpen = true;
  return s;
}
WindowState photo() {
  WindowState s = library();
  s.currentPhoto = true;
  return s;
}
WindowState sound() {
  WindowState s = photo();
  s.currentPhotoHasSound = true;
  return s;
}
// Layout mode also turns on e-mail availability, so this column and the next differ only in
// layoutMode.
WindowState layout() {
  WindowState s = sound();
  s.layoutMode = true;
  s.emailAvailable = true;
  return s;
}
WindowState email() {
  WindowState s = sound();
  s.emailAvailable = true;
  return s;
}
// Builds on layout(), so the last column has layout mode, e-mail and an open e-mail window
// together.
WindowState emailWindow() {
  WindowState s = layout();
  s.emailWindowOpen = true;
  return s;
}

}  // namespace

TEST(CommandTable, EnablingFollowsTheWindowState) {
  // Columns: no library, library, current photo, photo with sound, layout mode, e-mail available,
  // e-mail window open during layout mode.
  const WindowState states[] = {none(), library(), photo(), sound(), layout(), email(), emailWindow()};
  struct Row {
    int id;
    const char* expected;
  };
  // EmailPhoto "0000010" is on only in the e-mail column: layout mode turns it off even with
  // e-mail available. PrintLayout is off only in layout mode, while PrintSetup is also off once
  // the e-mail window is open.
  const Row rows[] = {
      {cmd::New, "0000000"},           {cmd::Open, "1111111"},           {cmd::ExportSelected, "0011111"},
      {cmd::PrintSelected, "0111111"}, {cmd::PrintLayout, "0111011"},    {cmd::PrintReport, "0111111"},
      {cmd::PrintSetup, "0111010"},    {cmd::DatabaseProperties, "0111111"}, {cmd::Copy, "0011111"},
      {cmd::Paste, "0000000"},         {cmd::SelectAll, "0111111"},      {cmd::EditPhotoInformation, "0000000"},
      {cmd::SmallThumbnails, "1111111"}, {cmd::ViewOriginalImage, "0011111"}, {cmd::SlideShow, "0111111"},
      {cmd::ImageProperties, "0011111"}, {cmd::HideSelection, "0011111"}, {cmd::SwapHidden, "0111111"},
      {cmd::UndoFilters, "0111111"},   {cmd::RecordEdit, "0000000"},     {cmd::Play, "0001111"},
      {cmd::Stop, "0001111"},          {cmd::EmailPhoto, "0000010"},     {cmd::VerifyDatabase, "0111111"},
      {cmd::CompactDatabase, "0000000"}, {cmd::Options, "1111111"},      {cmd::About, "1111111"},
      {cmd::Exit, "1111111"},
  };
  for (const Row& row : rows) {
    const CommandSpec* spec = findCommand(row.id);
    ASSERT_NE(spec, nullptr) << row.id;
    // Character i goes with states[i]. For Play "0001111", the command stays off until the current
    // photo has sound.
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(ruleAllows(spec->rule, states[i]), row.expected[i] == '1') << spec->text << " in state " << i;
  }
}

// A library with files on the clipboard is not enough; only a writable library enables Paste.
// Neither flag is set in the table's states, so Paste shows all zeros there.
TEST(CommandTable, PasteNeedsAWritableLibraryAndFiles) {
  WindowState s = library();
  s.clipboardHasFiles = true;
  EXPECT_FALSE(ruleAllows(findCommand(cmd::Paste)->rule, s));
  s.libraryWritable = true;
  EXPECT_TRUE(ruleAllows(findCommand(cmd::Paste)->rule, s));
}

TEST(CommandTable, IdsAreUniqueAndTextsCarryTheirAccelerators) {
  std::set<int> ids;
  // insert(...).second is false for an id seen before, so a duplicate fails and names that id.
  for (const CommandSpec& spec : commandTable()) EXPECT_TRUE(ids.insert(spec.id).second) << spec.id;
  EXPECT_STREQ(findCommand(cmd::Open)->text, "&Open...\tCtrl+O");
  EXPECT_STREQ(findCommand(cmd::SlideShow)->text, "Picture Slide Show\t+");
  // The e-mail text ends with a space and has no tab or accelerator.
  EXPECT_STREQ(findCommand(cmd::EmailPhoto)->text, "e-Mail Photo ");
}
