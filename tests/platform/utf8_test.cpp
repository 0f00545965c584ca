// UTF-8 decoding of typed text: every length of sequence, and broken
// sequences skipped without taking what follows with them.
#include "platform/common/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case pairs input bytes with the exact code points DecodeUtf8 must return. A broken or
// invalid sequence adds nothing to the output. The byte that cut a sequence short still starts a
// sequence of its own: in "a sequence cut short by another" the second lead byte still decodes.
TEST(Utf8Test, DecodesEachSequenceAndSkipsBrokenBytesAlone) {
  const struct {
    const char* what;
    std::string text;
    std::vector<char32_t> points;
  } cases[] = {
      {"empty", "", {}},
      {"ASCII", "Az 9~", {'A', 'z', ' ', '9', '~'}},
      {"two bytes", "\xC3\xA9\xC5\x81", {0xE9, 0x141}},
      {"three bytes", "\xE2\x82\xAC\xEF\xBF\xBF", {0x20AC, 0xFFFF}},
      {"four bytes", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", {0x1F600, 0x10FFFF}},
      {"the shortest of each length",
       "\x01\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
       {0x01, 0x80, 0x800, 0x10000}},
      {"mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", {'a', 0xE9, 0x20AC, 0x1F600, 'z'}},
      {"a sequence cut short by ASCII",
       "\xE2\x82"
       "A",
       {'A'}},
      {"a sequence cut short by another", "\xC3\xC3\xA9", {0xE9}},
      {"cut at the end", "b\xF0\x9F\x98", {'b'}},
      {"stray continuation bytes", "\x80x\xBF", {'x'}},
      {"bytes UTF-8 never uses", "\xFF\xFEy\xF8\x88\x80\x80\x80", {'y'}},
      {"overlong forms",
       "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF"
       "c",
       {'c'}},
      {"surrogates",
       "\xED\xA0\x80\xED\xBF\xBF"
       "d",
       {'d'}},
      {"past U+10FFFF",
       "\xF4\x90\x80\x80"
       "e",
       {'e'}},
  };
  // The case's name goes with each failure, so a failing case is found by name rather than by its
  // place in the array.
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.points) << c.what;
}

}  // namespace
