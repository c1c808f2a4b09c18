// The slide show over a real library in a real main window with its photo list (offscreen): where
// it starts, manual and time-delay modes, mouse and keys, transitions run by the timer, sounds and
// the time they keep a picture, captions, and what the list shows when the show is over. Sounds
// play on SDL's silent driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "../sound/WaveBytes.h"
#include "BrowseFixture.h"
#include "browse/PhotoList.h"
#include "browse/SlideShowCommands.h"
#include "browse/SlideShowWindow.h"
#include "sound/SoundFile.h"
#include "sound/SoundPlayback.h"
#include "sound/SoundPlayer.h"
#include "shell/CommandIds.h"

using namespace vlm;
using namespace vlmtest;

namespace {

// Photo i is filled with kColours[i % 6], and centre() maps a screen pixel back onto this list, so
// a test can tell from the middle pixel which photo stands.
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};

// One message box captured from the warn or ask hooks, so no dialog opens during a test.
struct Box {
  std::string title, text;
};

// Each test makes a library in a fresh temporary directory, opens it in a BrowseWindow and
// attaches the slide show commands, with their dialogs and random source replaced. TearDown resets
// the window before it removes the directory.
class SlideShowTest : public ::testing::Test {
 protected:
  std::string dir = tempDir();
  std::unique_ptr<BrowseWindow> browse;
  SlideShowCommands* commands = nullptr;
  std::vector<Box> boxes;
  // The value every ask() call returns. It stays false unless a test sets it.
  bool answer = false;
  // Starts at -2 because the show itself sends -1 for an empty list. A value of -2 therefore means
  // showEnded has not fired.
  int endedWith = -2;

  // SDL's dummy driver lets sounds open and play with no audio device. The final 1 overwrites any
  // value already set in the environment.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override {
    browse.reset();
    std::filesystem::remove_all(dir);
  }

  // Photos p0 ... p(n-1) in the colours above; sounds[i] (when given and not empty) is photo i's sound.
  void open(int photos, std::vector<std::pair<std::string, int>> ints = {},
            std::vector<std::pair<std::string, std::string>> strings = {},
            std::vector<std::vector<std::uint8_t>> sounds = {}) {
    std::vector<PhotoSpec> specs;
    for (int i = 0; i < photos; ++i) {
      PhotoSpec spec;
      spec.name = "p" + std::to_string(i) + ".jpg";
      spec.colour = kColours[i % 6];
      specs.push_back(spec);
    }
    std::string path = makeBrowseLibrary(dir, specs, ints, strings);
    // The sounds are added after the library is built. Each one is stored as file type 5 of photo
    // i: a length written with putU32, then the wave bytes. An empty entry leaves that photo
    // without a sound.
    if (!sounds.empty()) {
      LibraryStore writer;
      ASSERT_TRUE(writer.VLM_OpenLibraryForWriting(path)) << writer.lastError();
      for (std::size_t i = 0; i < sounds.size(); ++i) {
        if (sounds[i].empty()) continue;
        std::vector<std::uint8_t> content;
        putU32(content, static_cast<std::uint32_t>(sounds[i].size()));
        content.insert(content.end(), sounds[i].begin(), sounds[i].end());
        ASSERT_TRUE(writer.VLM_PutFile(5, content, *writer.photos()[i], 1)) << writer.lastError();
      }
    }
    browse = std::make_unique<BrowseWindow>();
    ASSERT_TRUE(browse->open(path));
    // The three hooks below replace the show's dialogs and random source, so tests run without
    // prompts and give the same result on every run.
    commands = attachSlideShow(*browse->window, *browse->panes);
    commands->warn = [this](const std::string& t, const std::string& x) { boxes.push_back({t, x}); };
    commands->ask = [this](const std::string& t, const std::string& x) {
      boxes.push_back({t, x});
      return answer;
    };
    // A fixed seed of 11 makes any random choice the show makes repeat from run to run.
    auto generator = std::make_shared<std::mt19937>(11);
    commands->random = [generator] { return static_cast<unsigned>((*generator)()); };
    // Records the index handed over when the show ends, such as 2 if photo 2 was standing.
    QObject::connect(commands, &SlideShowCommands::showEnded, [this](int shown) { endedWith = shown; });
  }

  // A negative row clears the selection, so the show starts at the first photo. Any other row
  // becomes current and the only selected row.
  void select(int row) {
    QItemSelectionModel& selection = browse->panes->selection();
    if (row < 0) {
      selection.clear();
      return;
    }
    selection.setCurrentIndex(browse->panes->model().index(row, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // Runs the SlideShow command as the menu would, then returns the window the commands now hold. A
  // second start while one is running returns the same window.
  SlideShowWindow* start() {
    browse->window->runCommand(cmd::SlideShow);
    return commands->showWindow();
  }

  // Polls done and pumps Qt events for up to 20 ms each round, so timers, transitions and deferred
  // deletes can progress. After the given seconds (20 by default) it returns false, so a stuck
  // show fails the assertion instead of hanging.
  static bool waitFor(const std::function<bool()>& done, int seconds = 20) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Waits for the index and also for any transition to finish, so the screen then holds the
  // settled picture that centre() reads.
  bool waitShown(SlideShowWindow* show, int index) {
    return waitFor([&] { return show->shownIndex() == index && !show->transitionRunning(); });
  }

  // The colour in the middle of the screen, as the nearest of the photos' colours (the stored
  // pictures may come back a step off in a channel).
  static QRgb centre(const SlideShowWindow* show) {
    // A channel within 7 of a palette colour snaps to it. For example, (250, 3, 1) comes back as
    // Qt::red. A pixel near none of them is returned unchanged, so a failing EXPECT prints the
    // real value.
    const QImage& screen = show->screenImage();
    QRgb pixel = screen.pixel(screen.width() / 2, screen.height() / 2);
    for (const QColor& colour : kColours) {
      QRgb c = colour.rgb();
      if (std::abs(qRed(c) - qRed(pixel)) < 8 && std::abs(qGreen(c) - qGreen(pixel)) < 8 &&
          std::abs(qBlue(c) - qBlue(pixel)) < 8)
        return c;
    }
    return pixel;
  }

  // The tests drive the show with key releases only.
  static void release(QWidget* w, int key) {
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  // With twice set, the press is sent as a double-click event. A release always follows, at (10,
  // 10) in the window.
  static void click(QWidget* w, Qt::MouseButton button, bool twice = false) {
    QPointF at(10, 10);
    QMouseEvent press(twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at, w->mapToGlobal(at), button,
                      button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
  }

  DirectoryInfo* currentPhoto() const { return browse->window->currentPhoto(); }
};

// After each round, Q ends the show and the loop waits until running() is false, because a start
// while a show runs does nothing.
TEST_F(SlideShowTest, StartsAtTheFirstSelectedPhotoOrAtTheFirstPhoto) {
  open(6, {{"PictureShowAuto", 0}});
  for (auto [selected, first] : {std::pair{3, 3}, std::pair{-1, 0}}) {
    select(selected);
    SlideShowWindow* show = start();
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(waitShown(show, first)) << selected;
    EXPECT_EQ(centre(show), kColours[first].rgb());
    release(show, Qt::Key_Q);
    ASSERT_TRUE(waitFor([&] { return !commands->running(); }));
  }
}

// The steps run in order, each from the index the one before left. With four photos, going back
// from 0 wraps to 3 and advancing from 3 wraps to 0.
TEST_F(SlideShowTest, ManualModeFollowsMouseAndKeys) {
  open(4, {{"PictureShowAuto", 0}});
  select(-1);
  // QPointer turns null when the show window is deleted at the end of the show, which the wait
  // further down relies on.
  QPointer<SlideShowWindow> show = start();
  ASSERT_TRUE(waitShown(show, 0));
  EXPECT_TRUE(show->manualMode());
  EXPECT_EQ(show->armedHoldMs(), -1) << "no timer in manual mode";

  struct Step {
    const char* what;
    std::function<void()> act;
    int shown;
  } steps[] = {
      {"left click advances", [&] { click(show, Qt::LeftButton); }, 1},
      {"right click goes back", [&] { click(show, Qt::RightButton); }, 0},
      {"right click at the start shows the last", [&] { click(show, Qt::RightButton); }, 3},
      {"Down advances", [&] { release(show, Qt::Key_Down); }, 0},
      {"Page Down advances", [&] { release(show, Qt::Key_PageDown); }, 1},
      {"Up goes back", [&] { release(show, Qt::Key_Up); }, 0},
      {"Page Up goes back", [&] { release(show, Qt::Key_PageUp); }, 3},
      {"Shift does nothing", [&] { release(show, Qt::Key_Shift); }, 3},
      {"plus does nothing", [&] { release(show, Qt::Key_Plus); }, 3},
      {"equals does nothing", [&] { release(show, Qt::Key_Equal); }, 3},
  };
  for (const Step& step : steps) {
    step.act();
    ASSERT_TRUE(waitShown(show, step.shown)) << step.what << ": shows " << show->shownIndex();
    EXPECT_EQ(centre(show), kColours[step.shown].rgb()) << step.what;
    EXPECT_TRUE(commands->running()) << step.what;
  }

  // End switches to time-delay mode and advances; End again goes back to manual mode.
  release(show, Qt::Key_End);
  // End was pressed at photo 3, so the advance wraps to 0. The 6000 ms hold is armed although this
  // library sets no PictureDelay.
  ASSERT_TRUE(waitShown(show, 0));
  EXPECT_FALSE(show->manualMode());
  EXPECT_EQ(show->armedHoldMs(), 6000);
  click(show, Qt::LeftButton);
  // Checked straight after the click, with no wait.
  EXPECT_EQ(show->shownIndex(), 0) << "clicks do nothing in time-delay mode";
  release(show, Qt::Key_End);
  EXPECT_TRUE(show->manualMode());
  EXPECT_EQ(show->armedHoldMs(), -1);

  // A double click in manual mode: the first press advances, the double click switches and advances.
  click(show, Qt::LeftButton);
  // The plain click before this line advances from 0 to 1. The double click then switches to
  // time-delay mode and advances to 2.
  click(show, Qt::LeftButton, true);
  ASSERT_TRUE(waitShown(show, 2));
  EXPECT_FALSE(show->manualMode());
  // In time-delay mode a double click switches back to manual mode and disarms the timer.
  click(show, Qt::LeftButton, true);
  EXPECT_TRUE(show->manualMode());
  EXPECT_EQ(show->armedHoldMs(), -1);

  // Any other key ends the show: the last picture's photo is current and selected.
  release(show, Qt::Key_A);
  // A is not one of the navigation keys, so it ends the show.
  ASSERT_TRUE(waitFor([&] { return show.isNull(); }));
  EXPECT_FALSE(commands->running());
  EXPECT_EQ(endedWith, 2);
  ASSERT_NE(currentPhoto(), nullptr);
  EXPECT_EQ(currentPhoto()->name, "p2.jpg");
  QModelIndexList selected = browse->panes->selection().selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), 2);
}

// The show starts at row 3 and ends on row 4. Row 3 must then be deselected, leaving row 4 as the
// only selected row and the current one.
TEST_F(SlideShowTest, ShowEndsWithTheFirstSelectedItemDeselectedAndTheShownOneSelected) {
  open(5, {{"PictureShowAuto", 0}});
  select(3);
  QPointer<SlideShowWindow> show = start();
  ASSERT_TRUE(waitShown(show, 3));
  release(show, Qt::Key_Down);
  ASSERT_TRUE(waitShown(show, 4));
  release(show, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return show.isNull(); }));
  QModelIndexList selected = browse->panes->selection().selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), 4);
  EXPECT_EQ(browse->panes->selection().currentIndex().row(), 4);
  EXPECT_EQ(currentPhoto()->name, "p4.jpg");
}

// With a delay of 0 and auto mode on, the show keeps advancing by itself, so every index should
// appear within the wait.
TEST_F(SlideShowTest, ZeroDelayAdvancesAsSoonAsEachPictureStands) {
  open(4, {{"PictureShowAuto", 1}}, {{"PictureDelay", "0"}});
  select(-1);
  QPointer<SlideShowWindow> show = start();
  // Every photo comes round without any input.
  std::vector<bool> seen(4, false);
  ASSERT_TRUE(waitFor([&] {
    // shownIndex is negative until the first picture stands, so those polls mark nothing.
    if (show->shownIndex() >= 0) seen[static_cast<std::size_t>(show->shownIndex())] = true;
    return seen == std::vector<bool>(4, true);
  }));
  release(show, Qt::Key_X);
  ASSERT_TRUE(waitFor([&] { return show.isNull(); }));
}

TEST_F(SlideShowTest, TransitionRunsOnTheTimerAndInputCompletesIt) {
  open(3, {{"PictureShowAuto", 0}, {"PictureShowTranValue", kWipeRight}, {"PictureShowTranSpeed", 2}});
  select(-1);
  QPointer<SlideShowWindow> show = start();
  ASSERT_TRUE(waitFor([&] { return show->transitionRunning(); }));
  // The window keeps handling events while the effect runs.
  QApplication::processEvents();
  EXPECT_TRUE(show->transitionRunning());
  ASSERT_TRUE(waitFor([&] { return !show->transitionRunning(); }));
  // When the effect ends, the screen matches the last frame drawn.
  EXPECT_EQ(show->screenImage(), show->frameImage());
  EXPECT_EQ(centre(show), kColours[0].rgb());

  release(show, Qt::Key_Down);
  // Checked with no wait: the Down release starts the next transition at once.
  ASSERT_TRUE(show->transitionRunning());
  // copy() takes a separate snapshot, so later frames cannot change firstFrame.
  QImage firstFrame = show->frameImage().copy();
  // A key in the middle of the effect completes it at once and then acts: here, the next advance.
  release(show, Qt::Key_Down);
  // This second Down finishes the first wipe and advances again, so index 2 is current before any
  // events are processed.
  EXPECT_EQ(show->currentIndex(), 2);
  ASSERT_TRUE(waitFor([&] { return !show->transitionRunning(); }));
  EXPECT_EQ(centre(show), kColours[2].rgb());
  EXPECT_NE(firstFrame, show->frameImage());
  release(show, Qt::Key_Q);
}

// Each Down acts at once, so lastDrawingKind can be read straight after the release. The four
// entries come from the first picture and then three advances.
TEST_F(SlideShowTest, AlternatingKindRunsWipeLeftThenWipeRight) {
  open(3, {{"PictureShowAuto", 0}, {"PictureShowTranValue", kWipeLeftRight}, {"PictureShowTranSpeed", 2}});
  QPointer<SlideShowWindow> show = start();
  std::vector<int> kinds;
  ASSERT_TRUE(waitFor([&] { return show->lastDrawingKind() != -1; }));
  kinds.push_back(show->lastDrawingKind());
  for (int i = 0; i < 3; ++i) {
    release(show, Qt::Key_Down);
    kinds.push_back(show->lastDrawingKind());
  }
  EXPECT_EQ(kinds, (std::vector<int>{kWipeLeft, kWipeRight, kWipeLeft, kWipeRight}));
  release(show, Qt::Key_Q);
}

// ScreenShowShowFilename makes the file name the caption. While photo 0 stands, photo 1 is already
// prepared with its caption.
TEST_F(SlideShowTest, CaptionOfTheNextPhotoIsPreparedAhead) {
  open(3, {{"PictureShowAuto", 0}, {"ScreenShowShowFilename", 1}});
  select(-1);
  QPointer<SlideShowWindow> show = start();
  ASSERT_TRUE(waitShown(show, 0));
  const SlidePicture& next = show->preparedPicture();
  EXPECT_EQ(next.index, 1);
  EXPECT_EQ(next.caption, "p1.jpg");
  ASSERT_GT(next.captionHeight, 4);
  // The strip under the picture starts with a white line.
  const QImage& screen = show->screenImage();
  // The caption strip fills the bottom captionHeight rows. The check above that the height is over
  // 4 keeps stripTop + 3 inside the strip.
  int stripTop = screen.height() - next.captionHeight;
  EXPECT_EQ(screen.pixel(screen.width() / 2, stripTop), QColor(Qt::white).rgb());
  EXPECT_EQ(screen.pixel(screen.width() / 2, stripTop + 3), QColor(64, 64, 64).rgb());
  // The corner shows the background, not the picture or the strip.
  EXPECT_EQ(screen.pixel(2, 2), kSlideGround);
  release(show, Qt::Key_Q);
}

// The window is still created for an empty library. It closes at its first advance and reports -1.
TEST_F(SlideShowTest, EmptyListEndsAtTheFirstAdvance) {
  open(0);
  QPointer<SlideShowWindow> show = start();
  ASSERT_NE(show, nullptr);
  ASSERT_TRUE(waitFor([&] { return show.isNull(); }));
  EXPECT_EQ(endedWith, -1);
  EXPECT_FALSE(commands->running());
}

TEST_F(SlideShowTest, SecondStartWhileRunningDoesNothing) {
  open(2, {{"PictureShowAuto", 0}});
  SlideShowWindow* first = start();
  // The second start is ignored and returns the window that is already running.
  EXPECT_EQ(start(), first);
  EXPECT_TRUE(commands->running());
  release(first, Qt::Key_Q);
}

TEST_F(SlideShowTest, StartedFromTheCommandLineShowsTheMainWindowAtTheEnd) {
  open(2, {{"PictureShowAuto", 0}});
  // A show started this way hides the main window while it runs. The test checks that the window
  // is shown again at the end and the flag is cleared.
  browse->window->setSlideShowStart(true, false);
  QPointer<SlideShowWindow> show = start();
  ASSERT_TRUE(waitShown(show, 0));
  EXPECT_FALSE(browse->window->isVisible());
  release(show, Qt::Key_Q);
  ASSERT_TRUE(waitFor([&] { return show.isNull(); }));
  EXPECT_TRUE(browse->window->isVisible());
  EXPECT_FALSE(browse->window->slideShowStart()) << "a later show leaves the window alone";
  // The keyboard goes back to the list, so arrow keys work without a click.
  EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == &browse->panes->list(); }))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
}

// One run of the sound test: the name used as its suffix, the value written to PictureSyncSound,
// and the expected armed hold in ms.
struct SoundCase {
  const char* name;
  bool sync;
  int holdMs;
};

class SlideShowSoundTest : public SlideShowTest, public ::testing::WithParamInterface<SoundCase> {};

// A 20-second sound with a 6-second delay keeps the picture for 20.5 s when the show waits for
// sounds, and for 6 s when it does not.
TEST_P(SlideShowSoundTest, DelayVersusSoundDuration) {
  // Only photo 0 gets a sound. The empty entry leaves photo 1 without one.
  open(2, {{"PictureShowSound", 1}, {"PictureSyncSound", GetParam().sync ? 1 : 0}}, {{"PictureDelay", "6"}},
       {pcmWave(8000, 20000), {}});
  select(-1);
  QPointer<SlideShowWindow> show = start();
  ASSERT_TRUE(waitShown(show, 0));
  // SyncOn expects 20500 ms and SyncOff expects 6000 ms.
  EXPECT_EQ(show->armedHoldMs(), GetParam().holdMs);
  SoundPlayer& player = commands->sound().player();
  EXPECT_TRUE(player.isPlaying()) << "the sound starts when the picture stands";
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  // The sound is written to a file on disk to be played. The end of the show deletes it again.
  std::string soundFile = commands->sound().path();
  EXPECT_TRUE(std::filesystem::exists(soundFile));

  release(show, Qt::Key_Q);
  ASSERT_TRUE(waitFor([&] { return show.isNull(); }));
  EXPECT_FALSE(player.isOpen()) << "the end of the show stops the sound";
  EXPECT_FALSE(std::filesystem::exists(soundFile));
}

// The lambda turns each case's name into the test name, giving
// Sync/SlideShowSoundTest.DelayVersusSoundDuration/SyncOn and SyncOff.
INSTANTIATE_TEST_SUITE_P(Sync, SlideShowSoundTest,
                         ::testing::Values(SoundCase{"SyncOn", true, 20500}, SoundCase{"SyncOff", false, 6000}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SlideShowTest, UnreadableSoundsAreReportedAndKeepTheDelay) {
  using namespace vlmtest;
  // A PCM wave whose data chunk is built with 8 bytes of content and an extra size argument, which
  // the show reports as corrupt.
  std::vector<std::uint8_t> corrupt = riffWave(join({chunk("fmt ", formatBody(1, 1, 8000, 8)),
                                                     chunk("data", std::vector<std::uint8_t>(8, 0x80), 90000)}));
  // An ADPCM format chunk with no fact chunk. The show reports this through the ask hook, with the
  // answer left false.
  std::vector<std::uint8_t> adpcmWithoutFact = riffWave(join({chunk("fmt ", formatBody(2, 1, 8000, 4, true, 256)),
                                                              chunk("data", std::vector<std::uint8_t>(512, 0))}));
  open(2, {{"PictureShowSound", 1}, {"PictureShowAuto", 1}}, {{"PictureDelay", "2"}}, {corrupt, adpcmWithoutFact});
  select(-1);
  QPointer<SlideShowWindow> show = start();
  ASSERT_TRUE(waitShown(show, 0));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].title, "Vellumine");
  EXPECT_EQ(boxes[0].text, "Wave file is corrupt");
  // The hold is the 2 s PictureDelay.
  EXPECT_EQ(show->armedHoldMs(), 2000) << "an unreadable sound counts half a second";

  boxes.clear();
  release(show, Qt::Key_Down);
  ASSERT_TRUE(waitShown(show, 1));
  ASSERT_FALSE(boxes.empty());
  // The second failure comes through ask, so boxes[0] holds the question text rather than a
  // warning.
  EXPECT_EQ(boxes[0].title, "wioFileOpen");
  EXPECT_EQ(boxes[0].text, kWaveFactQuestion);
  EXPECT_EQ(show->armedHoldMs(), 2000);
  release(show, Qt::Key_Q);
}

// Photo 0 has a valid wave, photo 1 has no sound, and photo 2's sound is the two bytes "hi", which
// cannot be opened.
TEST_F(SlideShowTest, PlayAndStopCommands) {
  open(3, {}, {}, {pcmWave(8000, 5000), {}, {'h', 'i'}});
  SoundPlayer& player = commands->sound().player();
  // Processing events lets the selection change reach the current photo and the command states
  // before they are checked.
  auto makeCurrent = [&](int row) {
    select(row);
    QApplication::processEvents();
  };

  makeCurrent(0);
  ASSERT_TRUE(browse->window->commandEnabled(cmd::Play));
  browse->window->runCommand(cmd::Play);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(std::filesystem::exists(commands->sound().path()));
  browse->window->runCommand(cmd::Stop);
  // Stop closes the player and deletes the temporary sound file.
  EXPECT_FALSE(player.isOpen());
  EXPECT_FALSE(std::filesystem::exists(commands->sound().path()));
  EXPECT_TRUE(boxes.empty());

  makeCurrent(1);
  EXPECT_FALSE(browse->window->commandEnabled(cmd::Play)) << "a photo without a sound";
  EXPECT_FALSE(browse->window->commandEnabled(cmd::Stop));

  makeCurrent(2);
  browse->window->runCommand(cmd::Play);
  ASSERT_EQ(boxes.size(), 1u);
  // The failed open is reported once, and the player is left closed.
  EXPECT_EQ(boxes[0].title, "Open Error");
  EXPECT_FALSE(player.isOpen());
}

}  // namespace
