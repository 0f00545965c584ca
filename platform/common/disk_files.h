// Opening the save files on disk for the file streams. Only regular files are
// read or written, through any symbolic links; a folder, FIFO or device is
// left alone, and opening never blocks.
#pragma once

#include <optional>
#include <string>

#include "platform/common/file_descriptor.h"

// A regular file opened for reading; none when the path is missing or cannot
// be read, or is not a regular file.
FileDescriptor OpenRegularForRead(const std::string& path);

// A regular file opened for writing over its own bytes: never emptied by the
// opening. None when it cannot be written or is not a regular file.
FileDescriptor OpenRegularForWrite(const std::string& path);

// Where a save's bytes go.
struct SaveDestination {
  FileDescriptor fd;
  std::string target;     // the path with its symbolic links followed
  std::string temporary;  // renamed over `target` once complete; empty when writing it in place
};

// A fresh temporary file beside the file the path leads to, carrying the old
// file's permission bits (and owner, where the process may set it). Where the
// folder takes no new file, the old file itself, opened as it is. None when
// the path leads to something other than a regular file or nothing, to a file
// we may not write, or nowhere that a file can be made.
std::optional<SaveDestination> OpenSaveDestination(const std::string& path);
