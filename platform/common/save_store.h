// Putting a save's complete bytes on disk, once the stream that made them
// closes.
#pragma once

#include <span>

#include "platform/common/disk_files.h"

// Stores `bytes` as the whole new content of the destination's target. Where
// it has a replacement, that is written, flushed, checked to have the old
// file's owner, group, mode and extended attributes still, and renamed over
// the target; a crash meanwhile leaves the old file or the new one. Where the
// replacement cannot be written, flushed or closed (a full disk, a quota, an
// I/O error), fails the check, or cannot be renamed over the target (refused,
// or a mounted file), it is removed and the bytes are written in place; a
// file not there yet has no old file to fall back to, and its save fails. A
// replacement stopped by the process's file size limit, which would stop the
// write in place part-way too, fails the save and leaves the old file whole.
// In place, the bytes go through the target's own open descriptor over its
// old ones from the first, and only then is it cut to their length and
// flushed. A write there that fails before any byte lands leaves the old file
// whole; one that fails part-way, or a crash, may not. False when the bytes
// could not be stored. Either way both descriptors are closed and no
// temporary file is left.
bool StoreSave(SaveDestination& destination, std::span<const unsigned char> bytes);

// Drops a save that was never stored: both descriptors are closed, the
// temporary file removed, and the target keeps its old content.
void DiscardSave(SaveDestination& destination);
