// Code points of UTF-8 text, as SDL hands typed text over.
#pragma once

#include <string_view>
#include <vector>

// The code points of the text in order. A byte that does not begin a whole,
// shortest-form sequence of a point up to U+10FFFF other than a surrogate is
// skipped alone, so whatever follows a broken sequence still decodes.
std::vector<char32_t> DecodeUtf8(std::string_view text);
