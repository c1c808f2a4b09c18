// The run's temporary sound file: an unguessable "~VLMSND…wav" name, private mode, contents
// replaced on each write, deletion, and refusal to write through anything planted at its path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sound/SoundFile.h"
#include "sound/WaveFile.h"

using namespace vlm;
namespace fs = std::filesystem;

namespace {

// The fixture makes a fresh folder per test, removed with its contents afterwards, plus helpers
// that read a file whole and pass a string to SoundFile::write as raw bytes.
struct SoundFileTest : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    char pattern[] = "/tmp/soundfile_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool write(SoundFile& file, const std::string& text) {
    return file.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
};

TEST_F(SoundFileTest, UniquePrivateNameWithPrefixAndSuffix) {
  auto a = SoundFile::create(folder.string());
  auto b = SoundFile::create(folder.string());
  ASSERT_TRUE(a && b);
  // Two files made in the same folder get different names, so the name is not fixed.
  EXPECT_NE(a->path(), b->path());
  for (const auto* file : {a.get(), b.get()}) {
    fs::path p(file->path());
    EXPECT_EQ(p.parent_path(), folder);
    // rfind from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(p.filename().string().rfind("~VLMSND", 0), 0u) << p;
    EXPECT_EQ(p.extension(), ".wav");
    EXPECT_GT(p.filename().string().size(), std::string("~VLMSND.wav").size());
    struct stat st {};
    // lstat inspects the path itself rather than any link target, and 0600 means read and write
    // for the owner alone.
    ASSERT_EQ(::lstat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
}

// With no folder given, create uses TMPDIR. The old value is put back, or the variable removed,
// straight after, so later tests see the environment unchanged.
TEST_F(SoundFileTest, TmpdirIsTheDefaultFolder) {
  const char* old = std::getenv("TMPDIR");
  std::string saved = old ? old : "";
  setenv("TMPDIR", folder.c_str(), 1);
  auto file = SoundFile::create();
  old ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
  ASSERT_TRUE(file);
  EXPECT_EQ(fs::path(file->path()).parent_path(), folder);
}

// Each write replaces the whole contents, as the shorter second write leaves nothing of the first.
// After remove, a write makes the file again at the same path, and destroying the object deletes
// it.
TEST_F(SoundFileTest, WritesReplaceDeleteAndRecreateAtTheSamePath) {
  auto file = SoundFile::create(folder.string());
  ASSERT_TRUE(file);
  std::string path = file->path();
  ASSERT_TRUE(write(*file, "a long first sound"));
  ASSERT_TRUE(write(*file, "short"));
  EXPECT_EQ(contents(path), "short");
  file->remove();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(file->exists());
  ASSERT_TRUE(write(*file, "again"));
  EXPECT_EQ(file->path(), path);
  EXPECT_EQ(contents(path), "again");
  file.reset();
  EXPECT_FALSE(fs::exists(path)) << "the file goes with the program run";
}

// When the path holds an entry the object did not make itself, write moves to a new path and
// leaves the entry and whatever it points to untouched.
TEST_F(SoundFileTest, NeverWritesThroughAPlantedLinkOrFile) {
  auto file = SoundFile::create(folder.string());
  ASSERT_TRUE(file);
  std::string path = file->path();
  fs::path victim = folder / "victim";
  std::ofstream(victim) << "keep me";

  // After a delete someone puts a link where the sound file was.
  file->remove();
  fs::create_symlink(victim, path);
  ASSERT_TRUE(write(*file, "sound"));
  EXPECT_EQ(contents(victim), "keep me");
  // Because a link sat at the old path, the data went to a new name, not through the link.
  EXPECT_NE(file->path(), path);
  EXPECT_EQ(contents(file->path()), "sound");
  EXPECT_TRUE(fs::is_symlink(path));

  // While the file exists someone swaps it for their own file.
  std::string second = file->path();
  // The file is swapped for a different one under the same name. write moves elsewhere again, and
  // the destructor leaves the swapped-in file in place.
  fs::remove(second);
  std::ofstream(second) << "theirs";
  ASSERT_TRUE(write(*file, "sound 2"));
  EXPECT_EQ(contents(second), "theirs");
  EXPECT_EQ(contents(file->path()), "sound 2");
  file.reset();
  EXPECT_TRUE(fs::exists(second)) << "a file that is not ours is never deleted";
}

// create gives null when the folder does not exist, rather than a file object that cannot write.
TEST_F(SoundFileTest, NoFileInAMissingFolder) {
  EXPECT_EQ(SoundFile::create((folder / "missing").string()), nullptr);
}

// A null buffer with a length is the caller's fault and stops a debug build at the call.
TEST_F(SoundFileTest, NullBytesWithALengthStopADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out of this build";
#else
  // The threadsafe style runs the death check in a freshly started copy of the test binary, which
  // suits a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto file = SoundFile::create(folder.string());
  ASSERT_TRUE(file);
  // The second argument is a regular expression matched against what the dying process prints.
  EXPECT_DEATH(file->write(nullptr, 4), "bytes");
  auto source = makeWaveMemorySource({1, 2, 3, 4});
  // The same check applies to a memory wave source when it is given a null destination with a
  // nonzero count.
  EXPECT_DEATH(source->readAt(0, nullptr, 2), "into");
  // Within the contract: nothing to write.
  EXPECT_TRUE(file->write(nullptr, 0));
#endif
}

}  // namespace
