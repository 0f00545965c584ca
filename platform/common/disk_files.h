// Opening the save files on disk for the file streams. Only regular files are
// read or written, through any symbolic links; a folder, FIFO or device is
// left alone, and opening never blocks.
#pragma once

#include <optional>
#include <string>

#include "platform/common/file_descriptor.h"
#include "platform/common/file_traits.h"

// A regular file opened for reading; none when the path is missing or cannot
// be read, or is not a regular file.
FileDescriptor OpenRegularForRead(const std::string& path);

// Where a save's bytes go.
struct SaveDestination {
  // The target itself, opened for writing over its own bytes (never emptied
  // by the opening); none for a file that is not there yet. A save written
  // in place goes through this descriptor, never through a second open.
  FileDescriptor file;
  // A fresh file beside the target that takes the whole new content and is
  // then renamed over it; none when the target is written in place.
  FileDescriptor replacement;
  // What the replacement took of the file it replaces, and must still have
  // once written; none for a file not there yet.
  std::optional<FileTraits> traits;
  std::string target;     // the path with its symbolic links followed
  std::string temporary;  // the replacement's path while it is on disk; else empty

  bool IsOpen() const { return bool(file) || bool(replacement); }
};

// Where a save through the path goes. A file that exists is opened for
// writing first: where that open is refused (no permission, an append-only
// file, a read-only disk) there is none, and the file stays as it is. It is
// replaced through a temporary file only where the result is that same file
// with new bytes: a file with one link whose owner, group, permission bits
// and extended attributes (its access ACL too) the new file takes. Any other
// file (more than one link, someone else's file, an attribute the new file
// may not be given, no room beside it for a new one) is written in place. A
// file not there yet is made through a temporary file; none where no file
// can be made beside it. None also when the path leads to something other
// than a regular file or nothing.
std::optional<SaveDestination> OpenSaveDestination(const std::string& path);
