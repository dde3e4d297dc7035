/*
 * Tests whole-file writes, the resolving of names inside a folder, and the stored settings, all
 * against a temporary folder. Settings are reached through static calls, so the fixture points the
 * data folder into the temporary one before a test and undoes that afterwards. Reload between a
 * write and a read makes a test see what reached the file instead of what was still in memory.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/stored_settings.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"

namespace Engine {
namespace {

class Storage : public EngineTest {
 protected:
  Storage() { Folders::SetData(folder / "data"); }
  // The folder is changed before Reload, so that the settings are not read again from this test's
  // files. The temporary folder still exists here, as members are destroyed after this body.
  ~Storage() override {
    Folders::SetData("");
    StoredSettings::Reload();
  }

  TempFolder folder;
};

TEST_F(Storage, WritesWholeFilesAndLeavesNothingElse) {
  // Neither a nor b exists yet, so the first write has to create both.
  const std::string path = folder / "a/b/file";
  ASSERT_TRUE(WriteTextFile(path, "a longer first text"));
  // The second text is shorter than the first: a size of 6 proves that no tail of the old text is
  // left.
  ASSERT_TRUE(WriteTextFile(path, "second"));
  EXPECT_EQ(*ReadTextFile(path), "second");
  EXPECT_EQ(FileSize(path), 6u);

  EXPECT_FALSE(WriteTextFile(folder / "a/b", "over a folder"));
  EXPECT_FALSE(WriteTextFile(path + "/below", "below a file"));
  EXPECT_FALSE(ReadFile(folder / "a"));
  EXPECT_THAT(ReadFile(folder / "missing").Error(), testing::HasSubstr("No such file"));
  // The three entries are a, a/b and a/b/file. A temporary file left behind by any of the writes
  // above, failed or not, would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder.Path()), {}), 3);
}

TEST_F(Storage, NamesCannotLeaveTheirFolder) {
  using namespace std::string_view_literals;
  EXPECT_EQ(PathInside("/data", "a/../b/./c"), "/data/b/c");
  // A name that merely begins with two dots is an ordinary one, and so is one with a question mark
  // in it.
  EXPECT_EQ(PathInside("/data", "..a/version.txt?v=1"), "/data/..a/version.txt?v=1");
  // The first three come out as the folder itself. "a/../../data2/x" ends in /data2/x, which a
  // bare comparison with the prefix "/data" would let through. The sv suffix keeps the length of
  // the last name, which a C string would cut at its null.
  for (const auto name : {""sv, "."sv, "a/.."sv, "../x"sv, "a/../../data2/x"sv, "/etc/passwd"sv, "a\0b"sv}) {
    EXPECT_FALSE(PathInside("/data", name)) << name;
  }
}

TEST_F(Storage, SettingsComeBackByType) {
  // The length is given because the text holds a null. With the line break and the equals sign it
  // would upset a format that split its entries at such characters.
  const std::string binary("a\0\n=", 4);
  StoredSettings::SetInt("int", -7);
  StoredSettings::SetFloat("float", 0.1f);
  StoredSettings::SetString(binary, binary);
  StoredSettings::SetInt("gone", 1);
  StoredSettings::DeleteKey("gone");
  StoredSettings::Reload();

  EXPECT_EQ(StoredSettings::GetInt("int"), -7);
  // Compared exactly: the float must come back with the same bits, not as a rounded decimal.
  EXPECT_EQ(StoredSettings::GetFloat("float"), 0.1f);
  EXPECT_EQ(StoredSettings::GetString(binary), binary);
  // The key exists but holds an int, so reading it as a string gives the fallback.
  EXPECT_EQ(StoredSettings::GetString("int", "fallback"), "fallback");
  EXPECT_FALSE(StoredSettings::HasKey("gone"));

  // There is no Reload here: the change of folder alone must put the old values out of reach.
  Folders::SetData(folder / "other");
  EXPECT_FALSE(StoredSettings::HasKey("int"));
}

TEST_F(Storage, ARunsOwnSettingsHideTheStoredOnesUntilTheGameChangesThem) {
  StoredSettings::SetInt("quality", 3);
  StoredSettings::SetIntForRun("quality", 1);
  StoredSettings::SetStringForRun("name", "Linh");
  StoredSettings::SetFloatForRun("volume", 0.5f);
  StoredSettings::SetInt("other", 2);  // a write of the file, which must leave the run's values out
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("quality"), 1);
  EXPECT_EQ(StoredSettings::GetString("name"), "Linh");
  EXPECT_TRUE(StoredSettings::HasKey("name"));

  StoredSettings::SetFloat("volume", 0.5f);  // the same value, which the game now owns
  StoredSettings::DeleteKey("name");
  EXPECT_FALSE(StoredSettings::HasKey("name"));
  StoredSettings::SetStringForRun("name", "Mai");
  StoredSettings::SetIntForRun("quality", 1);

  // What the next run finds: the game's own writes, and the stored value under the run's own.
  const auto stored = ReadFile(folder / "data/stored_settings");
  ASSERT_TRUE(stored);
  EXPECT_EQ(AsText(*stored).find("Mai"), std::string_view::npos);
  StoredSettings::DeleteKey("name");
  StoredSettings::SetInt("quality", 3);  // the run's value ends; the file already says 3
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("quality"), 3);
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.5f);
  EXPECT_FALSE(StoredSettings::HasKey("name"));
}

TEST_F(Storage, ADamagedSettingsFileIsReportedAndReplaced) {
  StoredSettings::SetString("key", "value");
  const std::string path = folder / "data/stored_settings";
  // One missing byte at the end is enough for the file to count as damaged.
  std::filesystem::resize_file(path, *FileSize(path) - 1);
  StoredSettings::Reload();

  ExpectLog("is unreadable");
  EXPECT_FALSE(StoredSettings::HasKey("key"));
  StoredSettings::SetInt("new", 1);
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("new"), 1);
}

TEST_F(Storage, SettingsSurviveAKillAtAnyMoment) {
  const std::string ballast(1 << 20, 'x');  // Makes a write long enough for the kill to land inside it.
  StoredSettings::SetString("ballast", ballast);
  for (int round = 0; round < 20; ++round) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      // The loop has no end, so the child leaves only by the signal and never runs the fixture's
      // destructor on the folder it shares with the parent.
      for (int count = 0;; ++count) StoredSettings::SetInt("count", count);
    }
    // The delay grows from 2000 to 9030 microseconds over the rounds, so that the kills land at
    // different points of a write.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + 370 * round));
    kill(writer, SIGKILL);
    // Waits until the writer is really gone, so that nothing changes the file while it is read
    // below.
    waitpid(writer, nullptr, 0);
    StoredSettings::Reload();
    // Compared inside ASSERT_TRUE, since ASSERT_EQ would print both strings of a mebibyte on
    // failure.
    ASSERT_TRUE(StoredSettings::GetString("ballast") == ballast) << "round " << round;
  }
}

}  // namespace
}  // namespace Engine
