// The chute: pieces enter at the top slot, slide down one slot at a time while
// the slot below is free, and leave from the lowest occupied slot.
#include "game/chute.h"

#include <algorithm>

#include "game/program_state.h"

namespace {

bool IsActive(const std::optional<ChuteItem>& slot) { return slot && slot->Active == 1; }

}  // namespace

int32_t ChuteType::ChuteItemCount() const {
  return static_cast<int32_t>(std::count_if(ChuteArray.begin(), ChuteArray.end(), IsActive));
}

void ChuteType::InitialiseChute() {
  for (auto& slot : ChuteArray) slot.emplace();
}

void ChuteType::AddItem(int32_t shape) {
  if (!ChuteArray[11]) InitialiseChute();
  // Whatever waits in the top slot is replaced; the shape is drawn before the colour.
  ChuteItem& top = *ChuteArray[11];
  top.Active = 1;
  top.Block = shape == -1 ? RandomInt(0, 17) : shape;
  top.Colour = RandomInt(1, 7);
  top.YOffset = 0;
}

void ChuteType::ClearChute() {
  if (!ChuteArray[11]) return;
  ChuteItem& top = *ChuteArray[11];
  top.Active = 0;
  top.Block = 0;
  top.Colour = 0;
}

int32_t ChuteType::GetNextItem() {
  if (!ChuteArray[11]) InitialiseChute();
  // The lowest occupied slot wins, whether or not its piece has arrived.
  for (auto& slot : ChuteArray) {
    if (!IsActive(slot)) continue;
    slot->Active = 0;
    State.NextShape = slot->Block;
    State.NextColour = slot->Colour;
    return slot->Block;
  }
  State.NextShape = RandomInt(0, 17);
  State.NextColour = RandomInt(1, 7);
  return State.NextShape;
}

void ChuteType::DisplayChute(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t step = height / 8;
  // Bottom up, so a resting stack finds each slot below freed in the same frame.
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t base = y - (i + 1) * height;  // top edge of slot i
    if (!IsActive(ChuteArray[i])) continue;
    ChuteItem& item = *ChuteArray[i];

    if (i > 0 && item.YOffset == 0) {
      std::optional<ChuteItem>& below = ChuteArray[i - 1];
      if (!IsActive(below)) {
        if (!below) below.emplace();
        below->Active = 1;
        below->Block = item.Block;
        below->Colour = item.Colour;
        below->YOffset = height;
        item.Active = 0;
      }
    } else if (item.YOffset > 0) {
      item.YOffset = std::max(0, item.YOffset - step);
    }

    // A piece that just moved on is drawn from its old slot at offset 0: the
    // same place as the new slot at offset height, and drawn once this frame.
    // Slots whose shape lies outside the table are not drawn.
    if (item.Block < 0 || item.Block >= static_cast<int32_t>(State.Pentominoes.size())) continue;
    SetDrawScale(1, 1);
    DrawImageFrame(State.ChuteBackImage, static_cast<float>(x),
                   static_cast<float>(base - item.YOffset), 0);

    SetDrawScale(0.25f, 0.25f);
    const PentominoClass& shape = State.Pentominoes[item.Block];
    // The shape is centred in its slot, in its defined orientation, 19 px per cell.
    const float left = static_cast<float>(x + width / 2) - 9.5f * static_cast<float>(shape.Width);
    const float top = static_cast<float>(base + (height - height / 2) - item.YOffset) -
                      9.5f * static_cast<float>(shape.Height);
    const ImageHandle& image = State.BlockImages[item.Colour];
    for (int32_t c = 0; c < 5; ++c) {
      for (int32_t r = 0; r < 3; ++r) {
        if (shape.BlockData[r * 5 + c] != 1) continue;
        DrawImageFrame(image, left + 19.0f * static_cast<float>(c),
                       top + 19.0f * static_cast<float>(r), 0);
      }
    }
  }
  SetDrawScale(1, 1);
}
