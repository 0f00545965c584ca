// The one drawing state of the running program.
#include "platform/common/draw_state.h"

float ClampAlpha(float alpha) {
  if (!(alpha > 0.0f)) return 0.0f;  // NaN counts as 0 too
  return alpha > 1.0f ? 1.0f : alpha;
}

DrawState& CurrentDrawState() {
  static DrawState state;
  return state;
}
