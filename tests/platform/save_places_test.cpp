// Where a save lands: a folder that takes no new file, a file that may not
// be opened for writing, and the files that are written where they are
// because replacing them would change more than their bytes (a second link,
// another user's file, a mounted file, an owner or attribute the new file
// cannot take) or is refused, each keeping its inode, owner, mode and
// attributes with nothing left beside it; a file written in place though
// another is renamed over its name; and saves in place that stop or fail.
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>

#include "platform/common/file_descriptor.h"
#include "tests/platform/save_test_support.h"

namespace {

namespace fs = std::filesystem;

class SavePlacesTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  ScratchFolder folder;
};

// Sets the folder's modification time far back: a file made or removed in
// it since moves it on.
constexpr time_t PinnedTime = 1'000'000'000;

void PinModificationTime(const std::string& path) {
  const timespec times[2] = {{PinnedTime, 0}, {PinnedTime, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Sets or clears a file's append-only flag; false where the disk or the
// process cannot.
bool SetAppendOnly(const std::string& path, bool on) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  int flags = 0;
  if (!fd || ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) != 0) return false;
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  return ::ioctl(fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
}

// Takes one capability out of what this process may use, as a container
// that runs its programs as root without it does; false when it cannot.
bool DropCapability(int capability) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  data[capability / 32].effective &= ~(1u << (capability % 32));
  return ::syscall(SYS_capset, &header, data) == 0;
}

bool CouldNotSetUp(int status) { return status == CouldNotDrop || status == NoMountNamespace; }

TEST_F(SavePlacesTest, AFolderThatTakesNoFileGivesNoWriteStream) {
  const std::string locked = LockedFolderIn(folder);
  const int status = AsOrdinaryUser([&] { return OpenForWrite(locked + "/Hiscores.txt") ? 1 : 0; });
  ASSERT_NE(status, CouldNotDrop) << "could not become an ordinary user";
  EXPECT_EQ(status, 0) << "a write stream was given";
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"locked"});
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

// A shared install: the folder belongs to someone else, the files to the
// player. The save lands in the file itself, which keeps its mode.
TEST_F(SavePlacesTest, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  const std::string locked = LockedFolderIn(folder, {{"Hiscores.txt", Bytes(40, 'x')}});
  const std::string target = locked + "/Hiscores.txt";
  const struct stat was = StatusOf(target);
  const int status = AsOrdinaryUser([&] { return Save(target, "new table"); });
  ASSERT_NE(status, CouldNotDrop) << "could not become an ordinary user";
  EXPECT_EQ(status, 0) << (status == 1 ? "no write stream" : "the write failed");
  EXPECT_EQ(AsText(ReadFile(target)), "new table");
  EXPECT_EQ(FilesIn(locked), std::vector<std::string>{"Hiscores.txt"});
  EXPECT_EQ(StatusOf(target).st_ino, was.st_ino);
  EXPECT_EQ(StatusOf(target).st_mode & 07777, 0666u);
}

// A shared game folder: the save may not replace another user's file there,
// but may write it, and so writes it in place.
TEST_F(SavePlacesTest, AWritableFileThatTheFolderWillNotLetBeReplacedIsWrittenInPlace) {
  const auto shared = SharedFolderIn(folder, {{"Options.dat", Bytes(40, 'x')}});
  if (!shared) GTEST_SKIP() << "only root can give a file to another user";
  const std::string target = *shared + "/Options.dat";
  const struct stat was = StatusOf(target);
  const int status = AsOrdinaryUser([&] { return Save(target, "new options"); });
  ASSERT_NE(status, CouldNotDrop) << "could not become an ordinary user";
  EXPECT_EQ(status, 0) << (status == 1 ? "no write stream" : "the write failed");
  EXPECT_EQ(AsText(ReadFile(target)), "new options");  // cut to the new length
  EXPECT_EQ(FilesIn(*shared), std::vector<std::string>{"Options.dat"});
  const struct stat is = StatusOf(target);
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(is.st_uid, was.st_uid);
  EXPECT_EQ(is.st_mode & 07777, 0666u);
}

// Where the file is written in place, a save that stops before its first
// byte lands leaves the file as it was. No temporary file is ever made
// beside it: the folder's time stays where the test set it.
TEST_F(SavePlacesTest, AnInPlaceSaveThatStopsBeforeItsFirstByteLeavesTheOldFileWhole) {
  using Folder = std::function<std::optional<std::string>(const ScratchFolder&,
                                                          const std::map<std::string, Bytes>&)>;
  const struct {
    const char* what;
    Folder make;
  } folders[] = {
      {"a folder that takes no new file",
       [](const ScratchFolder& f, const std::map<std::string, Bytes>& files) {
         return std::optional(LockedFolderIn(f, files));
       }},
      {"a shared folder",
       [](const ScratchFolder& f, const std::map<std::string, Bytes>& files) {
         return SharedFolderIn(f, files);
       }},
  };
  const struct {
    const char* what;
    std::function<int(const std::string&)> save;  // 0: the stream raised no error
  } stops[] = {
      {"a disk that takes no byte",
       [](const std::string& path) {
         FileSizeLimit limit(0);
         return Save(path, "new table") == 2 ? 0 : 1;
       }},
      {"a stream dropped before Close",
       [](const std::string& path) {
         auto out = OpenForWrite(path);
         if (!out) return 1;
         out->WriteString("new table");
         return 0;
       }},
  };
  const Bytes old(40, 'x');
  for (const auto& where : folders) {
    for (const auto& stop : stops) {
      SCOPED_TRACE(std::string(where.what) + ", " + stop.what);
      ScratchFolder scratch;
      const auto home = where.make(scratch, {{"Hiscores.txt", old}});
      if (!home) continue;  // a shared folder needs root
      const std::string target = *home + "/Hiscores.txt";
      const struct stat was = StatusOf(target);
      PinModificationTime(*home);
      const int status = AsOrdinaryUser([&] { return stop.save(target); });
      ASSERT_NE(status, CouldNotDrop) << "could not become an ordinary user";
      EXPECT_EQ(status, 0) << "no stream, or no write error";
      EXPECT_EQ(ReadFile(target), old);
      EXPECT_EQ(StatusOf(target).st_ino, was.st_ino);
      EXPECT_EQ(FilesIn(*home), std::vector<std::string>{"Hiscores.txt"});
      EXPECT_EQ(StatusOf(*home).st_mtim.tv_sec, PinnedTime) << "a file was made beside it";
    }
  }
}

// The save goes into the file itself wherever a new file renamed over it
// would not be the same file: the file keeps its inode, links, owner and mode,
// and nothing is left beside it.
TEST_F(SavePlacesTest, AFileThatARenameWouldChangeIsWrittenWhereItIs) {
  const Bytes old(40, 'x');
  struct Layout {
    std::string saved;   // the path the save goes through
    std::string holder;  // the file that must take the bytes
  };
  const struct {
    const char* what;
    // None when this machine cannot set the case up.
    std::function<std::optional<Layout>(const ScratchFolder&)> prepare;
    std::function<int(const Layout&)> save;  // as Save's result
  } cases[] = {
      {"a file with a second link",
       [&](const ScratchFolder& scratch) {
         WriteFile(scratch / "Options.dat", old);
         fs::create_hard_link(scratch / "Options.dat", scratch / "Options.bak");
         return std::optional(Layout{scratch / "Options.dat", scratch / "Options.bak"});
       },
       [](const Layout& at) { return Save(at.saved, "new options"); }},
      {"another user's file in a folder that everyone may write",
       [&](const ScratchFolder& scratch) -> std::optional<Layout> {
         const auto open = SharedFolderIn(scratch, {{"Options.dat", old}}, 0777);
         if (!open) return std::nullopt;
         return Layout{*open + "/Options.dat", *open + "/Options.dat"};
       },
       [](const Layout& at) {
         return AsOrdinaryUser([&] { return Save(at.saved, "new options"); });
       }},
      {"a file mounted over the name",
       [&](const ScratchFolder& scratch) -> std::optional<Layout> {
         if (::geteuid() != 0) return std::nullopt;
         WriteFile(scratch / "Options.dat", {'u', 'n', 'd', 'e', 'r'});
         WriteFile(scratch / "mounted.dat", old);
         return Layout{scratch / "Options.dat", scratch / "mounted.dat"};
       },
       [](const Layout& at) {
         return InOwnMountNamespace([&] {
           if (::mount(at.holder.c_str(), at.saved.c_str(), nullptr, MS_BIND, nullptr) != 0)
             return NoMountNamespace;
           return Save(at.saved, "new options");
         });
       }},
      {"a file whose owner the new file cannot be given",
       [&](const ScratchFolder& scratch) -> std::optional<Layout> {
         if (::geteuid() != 0) return std::nullopt;
         WriteFile(scratch / "Options.dat", old);
         if (::chown((scratch / "Options.dat").c_str(), SomeoneElse, SomeoneElse) != 0)
           return std::nullopt;
         return Layout{scratch / "Options.dat", scratch / "Options.dat"};
       },
       [](const Layout& at) {
         return InChild([&] {
           return DropCapability(CAP_CHOWN) ? Save(at.saved, "new options") : CouldNotDrop;
         });
       }},
      {"a file with an attribute the new file may not be given",
       [&](const ScratchFolder& scratch) -> std::optional<Layout> {
         if (::geteuid() != 0) return std::nullopt;
         WriteFile(scratch / "Options.dat", old);
         // Any process may read a security attribute; only one with
         // CAP_SYS_ADMIN may set it.
         if (!SetAttribute(scratch / "Options.dat", "security.quorvel", "label"))
           return std::nullopt;
         return Layout{scratch / "Options.dat", scratch / "Options.dat"};
       },
       [](const Layout& at) {
         return InChild([&] {
           return DropCapability(CAP_SYS_ADMIN) ? Save(at.saved, "new options") : CouldNotDrop;
         });
       }},
  };
  std::vector<std::string> skipped;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    const auto layout = c.prepare(scratch);
    if (!layout) {
      skipped.push_back(std::string(c.what) + ": needs root");
      continue;
    }
    const struct stat was = StatusOf(layout->holder);
    const auto attributes = AttributesOf(layout->holder);
    const int status = c.save(*layout);
    if (CouldNotSetUp(status)) {
      skipped.push_back(std::string(c.what) + ": could not be set up here");
      continue;
    }
    EXPECT_EQ(status, 0) << (status == 1 ? "no write stream" : "the write failed");
    EXPECT_EQ(AsText(ReadFile(layout->holder)), "new options");
    const struct stat is = StatusOf(layout->holder);
    EXPECT_EQ(is.st_ino, was.st_ino);
    EXPECT_EQ(is.st_nlink, was.st_nlink);
    EXPECT_EQ(is.st_uid, was.st_uid);
    EXPECT_EQ(is.st_gid, was.st_gid);
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(AttributesOf(layout->holder), attributes);
    EXPECT_EQ(DebrisUnder(scratch.path()), std::vector<std::string>{});
  }
  REPORT_SKIPPED(skipped, std::size(cases));
}

// As the game's own open for writing would be, a save that may not open the
// file is refused without an error: the file and its folder stay as they
// were.
TEST_F(SavePlacesTest, AFileThatMayNotBeOpenedForWritingIsLeftAsItIsWithoutAnError) {
  const Bytes old(12, 'x');
  const struct {
    const char* what;
    bool needsRoot;
    std::function<int(const std::string& path)> save;  // as Save's result
  } cases[] = {
      {"an append-only file", true,
       [](const std::string& path) {
         if (!SetAppendOnly(path, true)) return CouldNotDrop;
         const int status = Save(path, "new options");
         SetAppendOnly(path, false);
         return status;
       }},
      {"a file the player may only read", false,
       [](const std::string& path) {
         ::chmod(path.c_str(), 0444);
         return AsOrdinaryUser([&] { return Save(path, "new options"); });
       }},
      {"a file on a disk mounted read-only", true,
       [](const std::string& path) {
         const std::string home = fs::path(path).parent_path();
         return InOwnMountNamespace([&] {
           if (::mount(home.c_str(), home.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
               ::mount(nullptr, home.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                   0)
             return NoMountNamespace;
           return Save(path, "new options");
         });
       }},
  };
  std::vector<std::string> skipped;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) {
      skipped.push_back(std::string(c.what) + ": needs root");
      continue;
    }
    ScratchFolder scratch;
    // Anyone may make files here, so only the file's own open can refuse.
    fs::permissions(scratch.path(), fs::perms::all);
    const std::string path = scratch / "Options.dat";
    WriteFile(path, old);
    PinModificationTime(scratch.path());
    const int status = c.save(path);
    if (CouldNotSetUp(status)) {
      skipped.push_back(std::string(c.what) + ": could not be set up here");
      continue;
    }
    EXPECT_EQ(status, 1) << (status == 0 ? "the save went through" : "the save raised");
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(FilesIn(scratch), std::vector<std::string>{"Options.dat"});
    EXPECT_EQ(StatusOf(scratch.path()).st_mtim.tv_sec, PinnedTime) << "a file was made beside it";
  }
  REPORT_SKIPPED(skipped, std::size(cases));
}

// A save in place goes into the file it opened, even where another program
// renames a file of its own over the name before the save is closed: that
// file keeps its own bytes.
TEST_F(SavePlacesTest, AFileWrittenInPlaceTakesTheBytesThoughAnotherIsRenamedOverItsName) {
  const std::string path = folder / "Options.dat";
  const std::string second = folder / "Options.bak";
  WriteFile(path, Bytes(12, 'o'));
  fs::create_hard_link(path, second);  // so written in place
  auto out = OpenForWrite(path);
  ASSERT_TRUE(out);
  out->WriteString("new options!");
  WriteFile(folder / "theirs.tmp", {'t', 'h', 'e', 'i', 'r', 's'});
  fs::rename(folder / "theirs.tmp", path);
  out->Close();
  EXPECT_EQ(AsText(ReadFile(second)), "new options!");
  EXPECT_EQ(AsText(ReadFile(path)), "theirs");
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Options.bak", "Options.dat"}));
}

// A rename that fails (here over a mounted file) falls back to writing the
// file through its descriptor; where that write fails too, the save raises
// the write error and leaves no temporary file.
TEST_F(SavePlacesTest, ASaveWhoseRenameAndThenWriteInPlaceFailRaisesAndLeavesNoTemporaryFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can mount";
  const std::string small = folder / "small";
  const std::string options = folder / "Options.dat";
  fs::create_directory(small);
  WriteFile(options, {'u', 'n', 'd', 'e', 'r'});
  constexpr int Stored = 10;  // Save's results count from here
  constexpr int NeverWritten = 3;
  const int status = InOwnMountNamespace([&] {
    // A disk of one page, which its one small file fills: that file takes
    // new bytes over its first page and no more.
    const std::string mounted = small + "/mounted.dat";
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=4k") != 0) return NoMountNamespace;
    WriteFile(mounted, Bytes(10, 'x'));
    if (::mount(mounted.c_str(), options.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return NoMountNamespace;
    const int saved = Save(options, std::string(3 * 4096, 'n'));
    if (saved != 2) return Stored + saved;
    return AsText(ReadFile(mounted)).starts_with("nnnn") ? 0 : NeverWritten;
  });
  if (status == NoMountNamespace) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(status, 0) << (status == NeverWritten ? "the save raised without writing the file"
                                                  : "the save did not raise");
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Options.dat", "small"}));
}

}  // namespace
