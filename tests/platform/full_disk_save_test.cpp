// Saves on a disk full to its last block, where no temporary file can take a
// byte: a file that is there takes the new bytes in place, as its own open
// and write would give it them; a file not there yet, or new bytes that need
// more room than the old file holds, raise the write error. Either way no
// temporary file is left.
#include "tests/platform/save_test_support.h"

namespace {

class FullDiskSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  ScratchFolder folder;
};

TEST_F(FullDiskSaveTest, ASaveOnAFullDiskIsWrittenInPlaceOrRaises) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a disk";
  const std::string page(4096, 'n');
  const struct {
    const char* what;
    std::map<std::string, Bytes> files;  // on the disk before the save
    std::string saved;
    int status;                     // as Save's result
    std::string startsWith;         // what "Options.dat" holds afterwards
    std::vector<std::string> left;  // what lies on the disk afterwards
  } cases[] = {
      {"an Options.dat over its old bytes",
       {{"Options.dat", Bytes(12, 'o')}},
       "new options!",
       0,
       "new options!",
       {"Options.dat", "filler"}},
      {"fewer bytes than before",
       {{"Options.dat", Bytes(12, 'o')}},
       "new",
       0,
       "new",
       {"Options.dat", "filler"}},
      // The first page lands over the old one, the second finds no room.
      {"more than the old file's room",
       {{"Options.dat", Bytes(10, 'o')}},
       page + page + page,
       2,
       page,
       {"Options.dat", "filler"}},
      {"a file not there yet", {}, "new options!", 2, "", {"filler"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto said = SaidInOwnMountNamespace([&]() -> std::string {
      const std::string disk = folder / "disk";
      if (const std::string failed = MountFullDisk(disk, c.files); !failed.empty()) return failed;
      const std::string path = disk + "/Options.dat";
      struct stat was {
      }, is{};
      ::stat(path.c_str(), &was);
      std::string wrong;
      if (const int status = Save(path, c.saved); status != c.status)
        wrong += "the save gave " + std::to_string(status) + "; ";
      const std::string now = AsText(ReadFile(path));
      if (now.substr(0, c.startsWith.size()) != c.startsWith || now.empty() != c.startsWith.empty())
        wrong += "Options.dat holds \"" + now.substr(0, 20) + "\"; ";
      if (!c.files.empty() && (::stat(path.c_str(), &is) != 0 || is.st_ino != was.st_ino))
        wrong += "Options.dat is another file; ";
      if (FilesIn(disk) != c.left) wrong += "something else lies on the disk; ";
      return wrong;
    });
    if (!said) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(*said, "");
  }
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"disk"});
}

}  // namespace
