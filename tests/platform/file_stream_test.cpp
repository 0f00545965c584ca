// File streams: little-endian round trips, reads past the end and reads that
// take no more than asked, writes that fail without harming the old file,
// the replaced file keeping the old one's mode and owner, links followed to
// the file they lead to, and paths that are not regular files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "tests/platform/save_test_support.h"

namespace {

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  // Each test writes inside its own scratch folder; folder / name gives a path string within it.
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
  // 1.0f is 0x3F800000 and 0.5f is 0x3F000000, each stored low byte first. 0x01020304 becomes 04
  // 03 02 01, and -2 becomes FE FF FF FF. The string goes out as its raw bytes, with no length or
  // terminator.
  EXPECT_EQ(ReadFile(path), (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x04, 0x03, 0x02,
                                   0x01, 0xAB, 'H', 'i', 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST_F(FileStreamTest, EveryValueReadsBackAsWritten) {
  // Covers the integer extremes, negative zero, a subnormal, infinity, every byte value, and
  // strings holding a NUL byte or high bytes.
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
      // Strings carry no length of their own, so the test writes a length byte first and reads it
      // back to know how many bytes to ask for.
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
    // -0.0f compares equal to 0.0f, so the sign is checked on its own.
    EXPECT_EQ(std::signbit(read), std::signbit(v));
    EXPECT_EQ(read, v);
  }
  for (int b = 0; b < 256; ++b) EXPECT_EQ(in->ReadByte(), b);
  for (const std::string& s : strings) EXPECT_EQ(in->ReadString(in->ReadByte()), s);
  in->Close();
}

TEST_F(FileStreamTest, AReadPastTheEndRaisesTheReadError) {
  const std::string path = folder / "short.dat";
  // Each case reads 8 bytes and then asks for 4 more, or reads 1 and then asks for 11, so every
  // case needs 12 bytes in all.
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
    // ErrorOf gives the message of the run-time error the step raised. The final check expects an
    // empty message when nothing is raised.
    EXPECT_EQ(ErrorOf([&] { c.read(*in); }), "Error reading from stream") << c.name;
  }
  // Exactly to the end is fine.
  auto in = OpenForRead(path);
  EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(in->ReadString(11).size(), 11u); }), "");
}

TEST_F(FileStreamTest, FilesThatCannotBeOpenedGiveNone) {
  EXPECT_FALSE(OpenForRead(folder / "missing.dat"));
  // A folder opens for neither reading nor writing.
  EXPECT_FALSE(OpenForRead(folder.path().string()));  // a folder is no file
  EXPECT_FALSE(OpenForWrite(folder / "no-such-folder/Options.dat"));
  EXPECT_FALSE(OpenForWrite(folder.path().string()));
  // None of the failed opens may leave a file behind in the folder.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{});
}

TEST_F(FileStreamTest, TheOldFileIsReplacedOnlyWhenTheStreamCloses) {
  const std::string path = folder / "Hiscores.txt";
  WriteFile(path, {'o', 'l', 'd'});
  {
    auto out = OpenForWrite(path);
    ASSERT_TRUE(out);
    out->WriteString("new contents");
    // While the stream is open, the new bytes have not reached the named file.
    EXPECT_EQ(ReadFile(path), (Bytes{'o', 'l', 'd'}));
    // Dropped without Close, as when the program stops half-way.
  }
  EXPECT_EQ(ReadFile(path), (Bytes{'o', 'l', 'd'}));
  // Dropping the stream without Close keeps the old contents and leaves no half-written file in
  // the folder.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Hiscores.txt"});

  auto out = OpenForWrite(path);
  out->WriteString("new");
  out->Close();
  EXPECT_EQ(ReadFile(path), (Bytes{'n', 'e', 'w'}));
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"Hiscores.txt"});
}

TEST_F(FileStreamTest, AWriteThatCannotCompleteRaisesAndLeavesTheOldFile) {
  const std::string path = folder / "Hiscores.txt";
  const Bytes old(40, 'x');
  WriteFile(path, old);
  std::string error;
  {
    auto out = OpenForWrite(path);
    ASSERT_TRUE(out);
    // Under a limit of 16, the 40 bytes of ten integers cannot all be written. The error is
    // raised, the old 40 bytes survive and no other file remains.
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
  // An embedded path can be read but never opened for writing.
  EXPECT_FALSE(OpenForWrite(path));
}

// Restores the umask when it goes.
class UmaskScope {
 public:
  // umask returns the previous mask. It is kept so the destructor can restore it and later tests
  // see the usual mask.
  explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskScope() { ::umask(old_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t old_;
};

TEST_F(FileStreamTest, TheReplacedFileKeepsItsModeAndWhereRootItsOwner) {
  // With 022 a new file gets 0644. Every mode in the list differs from 0644, so a match proves the
  // old mode was carried over and not merely defaulted.
  UmaskScope umask(022);  // a new file would be 0644
  const bool root = ::geteuid() == 0;
  for (mode_t mode : {0600, 0640, 0604, 0664, 0666, 0750}) {
    SCOPED_TRACE(mode);
    const std::string path = folder / "Options.dat";
    WriteFile(path, {'o', 'l', 'd'});
    ::chmod(path.c_str(), mode);
    if (root) {
      // Only root can give the file away to another owner, so the owner check runs only as root.
      ASSERT_EQ(::chown(path.c_str(), Nobody, NoGroup), 0);
    }
    // Save returns 0 on success; a failed save returns 1, as the test of irregular files below
    // expects.
    EXPECT_EQ(Save(path, "new"), 0);
    EXPECT_EQ(AsText(ReadFile(path)), "new");
    const struct stat saved = StatusOf(path);
    EXPECT_EQ(saved.st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(saved.st_uid, Nobody);
      EXPECT_EQ(saved.st_gid, NoGroup);
    }
    // Removing the file lets each mode start from a fresh one.
    std::filesystem::remove(path);
  }
  // A file that was not there takes the umask, as any new file does.
  EXPECT_EQ(Save(folder / "Hiscores.txt", "table"), 0);
  // 0666 less the umask of 022 gives 0644.
  EXPECT_EQ(StatusOf(folder / "Hiscores.txt").st_mode & 07777, 0644u);
}

// A file beside the scratch folder on another disk, when the machine has
// one (shared memory); removed at the end.
class OtherDisk {
 public:
  OtherDisk() {
    struct stat shm {
    }, tmp{};
    std::string pattern = "/dev/shm/quorvel-XXXXXX";
    // The other disk is used only if /dev/shm and the temp folder both exist, lie on different
    // devices, and mkdtemp succeeds. Otherwise folder_ stays empty and the cases that need it are
    // skipped.
    if (::stat("/dev/shm", &shm) != 0 ||
        ::stat(std::filesystem::temp_directory_path().c_str(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev || ::mkdtemp(pattern.data()) == nullptr)
      return;
    // mkdtemp fills in the XXXXXX in place, so pattern now holds the new folder's name.
    folder_ = pattern;
  }
  ~OtherDisk() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if removal fails.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  OtherDisk(const OtherDisk&) = delete;
  OtherDisk& operator=(const OtherDisk&) = delete;

  const std::filesystem::path& folder() const { return folder_; }  // empty: none

 private:
  std::filesystem::path folder_;
};

TEST_F(FileStreamTest, ALinkStaysALinkAndTheFileItLeadsToTakesTheContent) {
  namespace fs = std::filesystem;
  OtherDisk otherDisk;
  struct Case {
    const char* what;
    std::string linkText;  // of "Options.dat" in the case's folder
    std::string target;    // relative to the case's folder, or absolute
    std::string between;   // a second link on the way, "" for none
    bool targetExists;
  };
  std::vector<Case> cases = {
      {"relative, into a folder", "data/real.dat", "data/real.dat", "", true},
      {"absolute", (folder / "elsewhere/real.dat"), (folder / "elsewhere/real.dat"), "", true},
      {"a chain of two", "second.lnk", "data/real.dat", "second.lnk", true},
      {"to a file not there yet", "data/new.dat", "data/new.dat", "", false},
  };
  if (!otherDisk.folder().empty()) {
    // A temporary file beside the link could not be renamed across disks.
    const std::string target = otherDisk.folder() / "real.dat";
    cases.push_back({"to another disk", target, target, "", true});
  }
  fs::create_directory(folder / "elsewhere");
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own caseN folder, so the links and targets of different cases never
    // collide.
    const fs::path home = folder / ("case" + std::to_string(number++));
    fs::create_directories(home / "data");
    const fs::path target = home / c.target;  // an absolute target stays itself
    const fs::path link = home / "Options.dat";
    if (c.targetExists) WriteFile(target, {'o', 'l', 'd'});
    if (c.between.empty()) {
      fs::create_symlink(c.linkText, link);
    } else {
      // In the chain case, Options.dat leads to second.lnk, which leads to data/real.dat, both
      // relative to the case's folder.
      fs::create_symlink(c.between, link);
      fs::create_symlink(c.target, home / c.between);
    }
    {
      auto out = OpenForWrite(link.string());
      ASSERT_TRUE(out);
      out->WriteString("new");
      // Replaced only when the stream closes, as any file is.
      if (c.targetExists) {
        EXPECT_EQ(AsText(ReadFile(target)), "old");
      }
      out->Close();
    }
    // The link must stay a link with its text unchanged; only the file at the end of the links
    // gets the new contents.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), c.between.empty() ? c.linkText : c.between);
    EXPECT_EQ(AsText(ReadFile(target)), "new");
    auto in = OpenForRead(link.string());
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadString(3), "new");
    // No leftover temporary files may remain anywhere under the scratch folder, or on the other
    // disk when it is used.
    EXPECT_EQ(DebrisUnder(folder.path()), std::vector<std::string>{});
    if (!otherDisk.folder().empty()) {
      EXPECT_EQ(DebrisUnder(otherDisk.folder()), std::vector<std::string>{});
    }
  }
}

// Ends the test program if a step blocks, as an open waiting for the other end
// of a FIFO would, rather than hanging the run.
class Deadline {
 public:
  // alarm sends SIGALRM after the given seconds; with the default action, that ends the process.
  // The destructor cancels it with alarm(0).
  explicit Deadline(unsigned seconds) { ::alarm(seconds); }
  ~Deadline() { ::alarm(0); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

TEST_F(FileStreamTest, WhatIsNotARegularFileIsNeitherReadNorWrittenAndNeverBlocks) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }},
      {"link to a FIFO",
       [](const fs::path& p) {
         // The FIFO sits beside the link with a -fifo suffix, and the link text is relative to
         // their shared folder.
         ASSERT_EQ(::mkfifo((p.string() + "-fifo").c_str(), 0666), 0);
         fs::create_symlink(p.filename().string() + "-fifo", p);
       }},
      {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
      {"link to a folder", [](const fs::path& p) { fs::create_symlink(p.parent_path(), p); }},
      {"links that go round",
       [](const fs::path& p) {
         // Hiscores.txt leads to Hiscores.txt-back, which leads back again, so following the links
         // never reaches a file.
         fs::create_symlink(p.filename().string() + "-back", p);
         fs::create_symlink(p.filename(), p.string() + "-back");
       }},
  };
  // One 20-second deadline covers all the cases together.
  Deadline deadline(20);
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path home = folder / ("case" + std::to_string(number++));
    fs::create_directory(home);
    const fs::path path = home / "Hiscores.txt";
    c.make(path);
    const std::vector<std::string> before = FilesIn(home);
    const struct stat was = StatusOf(path.string());
    EXPECT_FALSE(OpenForRead(path.string()));
    EXPECT_EQ(Save(path.string(), "table"), 1);
    EXPECT_EQ(FilesIn(home), before);
    const struct stat is = StatusOf(path.string());
    // A failed save must leave the entry just as it was: the same type and mode and the same
    // inode. It must not be replaced by a regular file.
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(is.st_ino, was.st_ino);
  }
}

// The bytes this process has read through read calls so far.
std::optional<uint64_t> BytesReadSoFar() {
  // Each line of /proc/self/io is a name followed by a number. rchar counts every byte asked of
  // read calls, cached or not. A missing file or a missing rchar line gives nullopt.
  std::ifstream io("/proc/self/io");
  std::string name;
  uint64_t value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return std::nullopt;
}

TEST_F(FileStreamTest, AReadTakesFromTheFileOnlyTheBytesAskedFor) {
  const std::string path = folder / "Options.dat";
  WriteFile(path, {0, 0, 0x80, 0x3F, 0, 0, 0, 0x3F, 1, 0, 0, 0});
  // The file grows to a sparse 64 MiB. A reader that took in the whole file would show about 64
  // MiB read; the bound of 64 KiB also leaves room for reading /proc/self/io itself.
  std::filesystem::resize_file(path, 64 << 20);  // the rest a sparse 64 MiB of zeros
  const auto before = BytesReadSoFar();
  if (!before) GTEST_SKIP() << "no read counter in /proc/self/io";
  auto in = OpenForRead(path);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->ReadFloat(), 1.0f);
  EXPECT_EQ(in->ReadFloat(), 0.5f);
  EXPECT_EQ(in->ReadInt(), 1);
  in->Close();
  EXPECT_LT(*BytesReadSoFar() - *before, 64u << 10);
}

}  // namespace
