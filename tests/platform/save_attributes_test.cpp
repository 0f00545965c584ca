// A replaced file keeps its extended attributes, its access list among them:
// the new file has exactly the old one's, the same names with the same
// values and no others, and the mode they agree with, also where the folder
// would give a new file an access list of its own.
#include "tests/platform/save_test_support.h"

namespace {

namespace fs = std::filesystem;

class SaveAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  ScratchFolder folder;
};

// Another user may read and write the file, its group only read it: `ls`
// shows the group bits of the mask, 0664.
const std::string NobodyMayWrite =
    AclValue({{AclOwner, 6}, {AclUser, 6, Nobody}, {AclGroup, 4}, {AclMask, 6}, {AclOthers, 4}});

TEST_F(SaveAttributesTest, AReplacedFileHasExactlyTheOldFilesAttributesAndMode) {
  const struct {
    const char* what;
    std::string folderDefault;  // the folder's default access list; "" for none
    mode_t mode;
    std::map<std::string, std::string> attributes;  // the old file's
  } cases[] = {
      {"user attributes, one empty and one long",
       "",
       0640,
       {{"user.quorvel.one", "1"},
        {"user.quorvel.empty", ""},
        {"user.quorvel.long", std::string(1000, 'v')}}},
      {"an access list that lets another user write",
       "",
       0664,
       {{AccessList, NobodyMayWrite}, {"user.quorvel.note", "kept"}}},
      {"none, in a folder whose default list would give a new file one", NobodyMayWrite, 0644, {}},
  };
  std::vector<std::string> skipped;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string home = folder / ("case" + std::to_string(number++));
    fs::create_directory(home);
    const std::string path = home + "/Options.dat";
    bool refused = !c.folderDefault.empty() && !SetAttribute(home, DefaultList, c.folderDefault);
    WriteFile(path, Bytes(12, 'o'));
    ::lremovexattr(path.c_str(), AccessList);  // one the folder gave it
    ::chmod(path.c_str(), c.mode);
    for (const auto& [name, value] : c.attributes)
      refused = refused || !SetAttribute(path, name, value);
    if (refused) {
      skipped.push_back(std::string(c.what) + ": the disk or the process refuses the attributes");
      continue;
    }
    const auto had = AttributesOf(path);
    ASSERT_EQ(had, c.attributes);
    const struct stat was = StatusOf(path);
    EXPECT_EQ(Save(path, "new options!"), 0);
    EXPECT_EQ(AsText(ReadFile(path)), "new options!");
    const struct stat is = StatusOf(path);
    EXPECT_NE(is.st_ino, was.st_ino) << "written in place, not replaced";
    EXPECT_EQ(is.st_mode, was.st_mode);
    EXPECT_EQ(AttributesOf(path), had);
    EXPECT_EQ(FilesIn(home), std::vector<std::string>{"Options.dat"});
  }
  REPORT_SKIPPED(skipped, std::size(cases));
}

}  // namespace
