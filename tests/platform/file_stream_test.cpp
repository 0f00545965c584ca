// File streams: little-endian round trips, reads past the end, writes that
// fail without harming the old file, and folders that take no file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/headless/headless.h"
#include "tests/platform/platform_test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::string> FilesIn(const ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.what();
  }
  return "";
}

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  ScratchFolder folder;
};

TEST_F(FileStreamTest, ValuesAreWrittenLittleEndian) {
  const std::string path = folder / "Options.dat";
  auto out = OpenForWrite(path);
  ASSERT_TRUE(out);
  out->WriteFloat(1.0f);
  out->WriteFloat(0.5f);
  out->WriteInt(0x01020304);
  out->WriteByte(0xAB);
  out->WriteString("Hi");
  out->WriteInt(-2);
  out->Close();
  EXPECT_EQ(ReadFile(path), (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x04, 0x03, 0x02,
                                   0x01, 0xAB, 'H', 'i', 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST_F(FileStreamTest, EveryValueReadsBackAsWritten) {
  const int32_t ints[] = {
      0, 1, -1, 257, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  const float floats[] = {0.0f,
                          -0.0f,
                          0.9f,
                          1.0f,
                          -123.456f,
                          1e-40f /*subnormal*/,
                          std::numeric_limits<float>::infinity()};
  const std::string strings[] = {"", "MORVU", std::string("a\0b", 3), "\xff\x80 high bytes"};
  const std::string path = folder / "values.dat";
  {
    auto out = OpenForWrite(path);
    ASSERT_TRUE(out);
    for (int32_t v : ints) out->WriteInt(v);
    for (float v : floats) out->WriteFloat(v);
    for (int b = 0; b < 256; ++b) out->WriteByte(uint8_t(b));
    for (const std::string& s : strings) {
      out->WriteByte(uint8_t(s.size()));
      out->WriteString(s);
    }
    out->Close();
  }
  auto in = OpenForRead(path);
  ASSERT_TRUE(in);
  for (int32_t v : ints) EXPECT_EQ(in->ReadInt(), v);
  for (float v : floats) {
    const float read = in->ReadFloat();
    EXPECT_EQ(std::signbit(read), std::signbit(v));
    EXPECT_EQ(read, v);
  }
  for (int b = 0; b < 256; ++b) EXPECT_EQ(in->ReadByte(), b);
  for (const std::string& s : strings) EXPECT_EQ(in->ReadString(in->ReadByte()), s);
  in->Close();
}

TEST_F(FileStreamTest, AReadPastTheEndRaisesTheReadError) {
  const std::string path = folder / "short.dat";
  WriteFile(path, Bytes(11, 0));  // one byte short of two floats and an integer
  const struct {
    const char* name;
    std::function<void(ReadStream&)> read;
  } cases[] = {
      {"int", [](ReadStream& in) { in.ReadFloat(), in.ReadFloat(), in.ReadInt(); }},
      {"float", [](ReadStream& in) { in.ReadInt(), in.ReadInt(), in.ReadFloat(); }},
      {"byte", [](ReadStream& in) { in.ReadString(11), in.ReadByte(); }},
      {"string", [](ReadStream& in) { in.ReadByte(), in.ReadString(11); }},
  };
  for (const auto& c : cases) {
    auto in = OpenForRead(path);
    ASSERT_TRUE(in);
    EXPECT_EQ(ErrorOf([&] { c.read(*in); }), "Error reading from stream") << c.name;
  }
  // Exactly to the end is fine.
  auto in = OpenForRead(path);
  EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(in->ReadString(11).size(), 11u); }), "");
}

TEST_F(FileStreamTest, FilesThatCannotBeOpenedGiveNone) {
  EXPECT_FALSE(OpenForRead(folder / "missing.dat"));
  EXPECT_FALSE(OpenForRead(folder.path().string()));  // a folder is no file
  EXPECT_FALSE(OpenForWrite(folder / "no-such-folder/Options.dat"));
  EXPECT_FALSE(OpenForWrite(folder.path().string()));
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
}

TEST_F(FileStreamTest, AFolderThatTakesNoFileGivesNoWriteStream) {
  const std::string locked = folder / "locked";
  std::filesystem::create_directory(locked);
  namespace fs = std::filesystem;
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const std::string target = locked + "/Hiscores.txt";
  if (::geteuid() != 0) {
    EXPECT_FALSE(OpenForWrite(target));
    return;
  }
  // Root writes anywhere: check as an ordinary user in a child process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(!dropped ? 2 : OpenForWrite(target) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 2) << "could not become an ordinary user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a write stream was given";
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"locked"});
  EXPECT_TRUE(fs::is_empty(locked));
}

TEST_F(FileStreamTest, TheOldFileIsReplacedOnlyWhenTheStreamCloses) {
  const std::string path = folder / "Hiscores.txt";
  WriteFile(path, {'o', 'l', 'd'});
  {
    auto out = OpenForWrite(path);
    ASSERT_TRUE(out);
    out->WriteString("new contents");
    EXPECT_EQ(ReadFile(path), (Bytes{'o', 'l', 'd'}));
    // Dropped without Close, as when the program stops half-way.
  }
  EXPECT_EQ(ReadFile(path), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Hiscores.txt"});

  auto out = OpenForWrite(path);
  out->WriteString("new");
  out->Close();
  EXPECT_EQ(ReadFile(path), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Hiscores.txt"});
}

// Makes writes to files beyond `bytes` fail, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST_F(FileStreamTest, AWriteThatCannotCompleteRaisesAndLeavesTheOldFile) {
  const std::string path = folder / "Hiscores.txt";
  const Bytes old(40, 'x');
  WriteFile(path, old);
  std::string error;
  {
    auto out = OpenForWrite(path);
    ASSERT_TRUE(out);
    FileSizeLimit limit(16);
    error = ErrorOf([&] {
      for (int i = 0; i < 10; ++i) out->WriteInt(i);
      out->Close();
    });
  }
  EXPECT_EQ(error, "Error writing to stream");
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Hiscores.txt"});
}

TEST_F(FileStreamTest, EmbeddedFilesCanBeReadButNotWritten) {
  const std::string path = RegisterTestBytes("streams/data.bin", {1, 0, 0, 0, 9});
  auto in = OpenForRead(path);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadInt(), 1);
  EXPECT_EQ(in->ReadByte(), 9);
  EXPECT_FALSE(OpenForWrite(path));
}

}  // namespace
