// UTF-8 decoding, checked byte by byte.
#include "platform/common/utf8.h"

namespace {

struct Lead {
  int length = 0;  // bytes in the sequence; 0: no lead byte
  char32_t bits = 0;
  char32_t least = 0;  // a smaller point has a shorter form
};

Lead LeadOf(unsigned char byte) {
  if (byte < 0x80) return {1, byte, 0};
  if ((byte & 0xE0) == 0xC0) return {2, char32_t(byte & 0x1F), 0x80};
  if ((byte & 0xF0) == 0xE0) return {3, char32_t(byte & 0x0F), 0x800};
  if ((byte & 0xF8) == 0xF0) return {4, char32_t(byte & 0x07), 0x10000};
  return {};  // a continuation byte, or one UTF-8 never uses
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> points;
  std::size_t at = 0;
  while (at < text.size()) {
    const Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
    char32_t point = lead.bits;
    int taken = lead.length > 0 ? 1 : 0;
    while (taken > 0 && taken < lead.length && at + taken < text.size() &&
           IsContinuation(static_cast<unsigned char>(text[at + taken]))) {
      point = point << 6 | (static_cast<unsigned char>(text[at + taken]) & 0x3F);
      ++taken;
    }
    const bool valid = taken == lead.length && taken > 0 && point >= lead.least &&
                       point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
    if (valid) {
      points.push_back(point);
      at += static_cast<std::size_t>(taken);
    } else {
      ++at;
    }
  }
  return points;
}
