// Start-up moves into the folder that holds the binary, where the save files live.
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

void EnterProgramFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && argv0 && *argv0) binary = std::filesystem::absolute(argv0, error);
  if (error || binary.empty()) return;
  std::filesystem::current_path(binary.parent_path(), error);
}
