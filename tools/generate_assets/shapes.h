// Signed distances (negative inside, in pixels) of the simple shapes the art
// is drawn from, and the anti-aliased coverage that follows from them.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

struct Point {
  float x, y;
};

// Coverage of a pixel whose centre lies at signed distance d from an edge.
inline float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

inline float SdCircle(float px, float py, float cx, float cy, float radius) {
  return std::hypot(px - cx, py - cy) - radius;
}

// A rectangle of centre (cx, cy), half sizes hw, hh, corners rounded by r.
inline float SdRoundRect(float px, float py, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(px - cx) - hw + r;
  const float qy = std::fabs(py - cy) - hh + r;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// A rectangle given by its edges.
inline float SdBox(float px, float py, float x0, float y0, float x1, float y1, float r = 0) {
  return SdRoundRect(px, py, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f,
                     r);
}

// A stroke of half width hw from a to b with round caps.
inline float SdSegment(float px, float py, Point a, Point b, float hw) {
  const float bax = b.x - a.x, bay = b.y - a.y;
  const float pax = px - a.x, pay = py - a.y;
  const float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
  return std::hypot(pax - bax * h, pay - bay * h) - hw;
}

// Any simple polygon (even-odd rule).
inline float SdPolygon(float px, float py, const std::vector<Point>& v) {
  float d = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = px - v[i].x, wy = py - v[i].y;
    const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
    if (((v[i].y > py) != (v[j].y > py)) &&
        (px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x)) {
      inside = !inside;
    }
  }
  return inside ? -d : d;
}

// A ring arc of centre (cx, cy), mid radius r and half thickness hw, between
// angles a0 and a1 (radians, a0 < a1, y pointing down), with flat ends.
inline float SdArc(float px, float py, float cx, float cy, float r, float hw, float a0, float a1) {
  const float dx = px - cx, dy = py - cy;
  const float ring = std::fabs(std::hypot(dx, dy) - r) - hw;
  float angle = std::atan2(dy, dx);
  const float mid = (a0 + a1) * 0.5f;
  const float pi = 3.14159265f;
  while (angle < mid - pi) angle += 2 * pi;
  while (angle > mid + pi) angle -= 2 * pi;
  if (angle >= a0 && angle <= a1) return ring;
  // Beyond an end: distance to the end's cap line.
  const float end = angle < a0 ? a0 : a1;
  const float ex = std::cos(end), ey = std::sin(end);
  const float along = dx * ex + dy * ey;               // along the end's radius
  const float across = std::fabs(-dx * ey + dy * ex);  // away from the end line
  const float radial = std::max(std::fabs(along - r) - hw, 0.0f);
  return std::hypot(radial, across);
}
