// The chute: 12 slots of coming pieces, slot 0 at the bottom.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

class ChuteItem {
 public:
  uint8_t Active = 0;
  int32_t Block = 0;
  int32_t Colour = 0;
  int32_t YOffset = 0;
};

class ChuteType {
 public:
  // Empty references until InitialiseChute fills them.
  std::array<std::optional<ChuteItem>, 12> ChuteArray;

  int32_t ChuteItemCount() const;
  void InitialiseChute();
  void AddItem(int32_t shape);
  void ClearChute();
  int32_t GetNextItem();
  void DisplayChute(int32_t x, int32_t y, int32_t width, int32_t height);
};
