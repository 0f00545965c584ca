// New channel numbers for both backends' PlaySoundOn. They count up from 1 and
// wrap back to 1 after the largest, never reaching NoChannel or a negative
// number: without a sound device the music starts again every frame, so a
// long enough run passes the largest number.
#pragma once

#include <limits>

#include "platform/platform.h"

constexpr ChannelHandle ChannelAfter(ChannelHandle last) {
  return last < 1 || last == std::numeric_limits<ChannelHandle>::max() ? 1 : last + 1;
}

// The next channel after `last` that no voice still plays on, stored back in
// `last`; after a wrap an old looping voice keeps its channel.
template <typename IsPlaying>
ChannelHandle NewChannel(ChannelHandle& last, IsPlaying&& isPlaying) {
  do {
    last = ChannelAfter(last);
  } while (isPlaying(last));
  return last;
}
