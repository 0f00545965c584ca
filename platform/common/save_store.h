// Putting a save's complete bytes on disk, once the stream that made them
// closes.
#pragma once

#include <span>

#include "platform/common/disk_files.h"

// Stores `bytes` as the whole new content of the destination's target, and
// closes the destination. Through a temporary file: written, flushed and
// renamed over the target, so the target is either the old file or the new
// one, whatever fails. In place, where the folder took no temporary file or
// refuses the rename for permission (a folder with the sticky bit and someone
// else's file, say): the bytes go over the target's own from the first one,
// and only then is it cut to their length and flushed. A write there that
// fails before any byte lands leaves the old file whole; one that stops in the
// middle, or a crash, may not. False when the bytes could not be stored; a
// temporary file that is still there is then the caller's to remove.
bool StoreSave(SaveDestination& destination, std::span<const unsigned char> bytes);
