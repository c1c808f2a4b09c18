// Library mode: the main program's routines looked up in a module by name, with every failure
// reported and nothing lost when storing fails.
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "LinkProbe.h"
#include "editor/ui/LibraryLink.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

// The probe is handed over as the library entry, so the test module's routines count their calls
// on it and read from it whether to succeed.
EditorOptions libraryOptions(const char* module, LinkProbe& probe) {
  EditorOptions options;
  options.libraryEntry = &probe;
  options.libraryFlag = true;
  options.modulePath = module;
  return options;
}

}  // namespace

TEST(LibraryMode, FetchFailuresLeaveNothingLoaded) {
  // Each module path is paired with the only message it should produce. The module with routines
  // fails here only because the probe refuses the load.
  const std::pair<const char*, const char*> cases[] = {
      {"/nonexistent/vellumine", kNoModuleForLoad},
      {LINK_WITHOUT_ROUTINES, kNoLoadRoutine},
      {LINK_WITH_ROUTINES, kLoadFailed},
  };
  for (const auto& [module, message] : cases) {
    SCOPED_TRACE(module);
    LinkProbe probe;
    probe.loadSucceeds = false;
    EditorUnderTest editor(libraryOptions(module, probe));
    // The failure is reported while the editor is constructed, before start().
    EXPECT_EQ(editor.messages, std::vector<std::string>{message});
    editor.window->start();
    // The startup step is run directly. Afterwards the editor is still in library mode but has no
    // image, so item 81 is refused with the no-image message.
    editor.window->startupTimer();
    EXPECT_TRUE(editor.window->libraryMode());
    EXPECT_FALSE(editor.window->imageLoaded());
    editor.messages.clear();
    editor.window->dispatch(81);
    EXPECT_EQ(editor.messages, std::vector<std::string>{kNoImageMessage});
  }
}

TEST(LibraryMode, FetchEditUndoAndStore) {
  LinkProbe probe;
  EditorUnderTest editor(libraryOptions(LINK_WITH_ROUTINES, probe));
  EXPECT_TRUE(editor.messages.empty());
  // Construction fetches exactly once and passes the flag as true.
  EXPECT_EQ(probe.loads, 1);
  EXPECT_TRUE(probe.lastFlag);
  editor.window->start();
  EXPECT_FALSE(editor.window->imageLoaded());  // loaded once timer 1 fires
  editor.window->startupTimer();
  ASSERT_TRUE(editor.window->imageLoaded());
  std::vector<std::uint8_t> fetched = pixelsOf(editor.window->document());
  editor.window->dispatch(81);
  // The fetched picture is the probe's 8x6, so a width of 6 after item 81 shows that the edit
  // changed the document.
  EXPECT_EQ(editor.window->document().width(), 6);
  // Undo fetches the photo again and replays nothing.
  editor.window->undoTo(0);
  // The load count goes from 1 to 2 on undo and to 3 on redo.
  EXPECT_EQ(probe.loads, 2);
  EXPECT_EQ(pixelsOf(editor.window->document()), fetched);
  editor.window->redoTo(0);  // replaying from the start fetches once more
  EXPECT_EQ(probe.loads, 3);
  EXPECT_EQ(editor.window->document().width(), 6);

  // A refused store keeps the editor open with its history.
  probe.saveSucceeds = false;
  // A refused store reports kSaveFailed and keeps the window visible with its one record.
  editor.window->dispatch(51);
  EXPECT_EQ(editor.messages, std::vector<std::string>{kSaveFailed});
  EXPECT_TRUE(editor.window->isVisible());
  EXPECT_EQ(editor.window->history().records().size(), 1u);
  editor.answers = {QMessageBox::Yes};
  // Even with a Yes answer queued, the window stays open.
  editor.window->dispatch(47);  // not offered in library mode, but the exit path is the close box's
  EXPECT_TRUE(editor.window->isVisible());
  // Stored: the editor ends with 1.
  probe.saveSucceeds = true;
  editor.window->dispatch(51);
  EXPECT_EQ(probe.savedWidth, 6);
  // The stored size is 6x8, the edited document, not the fetched 8x6.
  EXPECT_EQ(probe.savedHeight, 8);
  EXPECT_FALSE(editor.window->isVisible());
  EXPECT_EQ(editor.window->result(), 1);
}

TEST(LibraryMode, CancelAndExitAndAnUnchangedSaveAndExit) {
  LinkProbe probe;
  {
    EditorUnderTest editor(libraryOptions(LINK_WITH_ROUTINES, probe));
    editor.window->start();
    editor.window->startupTimer();
    // Saving an unchanged picture stores nothing yet still ends with result 1.
    editor.window->dispatch(51);  // nothing changed: nothing stored
    EXPECT_EQ(probe.saves, 0);
    EXPECT_EQ(editor.window->result(), 1);
  }
  EditorUnderTest editor(libraryOptions(LINK_WITH_ROUTINES, probe));
  editor.window->start();
  editor.window->startupTimer();
  // After item 25, item 48 ends with result 2, stores nothing and asks no question.
  editor.window->dispatch(25);
  editor.window->dispatch(48);
  EXPECT_EQ(probe.saves, 0);
  EXPECT_EQ(editor.window->result(), 2);
  EXPECT_TRUE(editor.questions.empty());
}

TEST(LibraryLinkTest, AMissingSaveRoutineIsAFailedSave) {
  LinkProbe probe;
  CIDImage image;
  image.allocate(2, 2);
  std::vector<std::string> messages;
  auto report = [&](const std::string& text) { messages.push_back(text); };
  // Only the module with routines reaches the probe. The other two fail with kSaveFailed and
  // kNoModuleForSave in that order, and the false flag is passed through.
  EXPECT_FALSE(LibraryLink(LINK_WITHOUT_ROUTINES, &probe, false).store(image, report));
  EXPECT_FALSE(LibraryLink("/nonexistent/vellumine", &probe, false).store(image, report));
  EXPECT_TRUE(LibraryLink(LINK_WITH_ROUTINES, &probe, false).store(image, report));
  EXPECT_EQ(messages, (std::vector<std::string>{kSaveFailed, kNoModuleForSave}));
  EXPECT_EQ(probe.saves, 1);
  EXPECT_FALSE(probe.lastFlag);
}
