/*
 * Turns a point list into cubic Bezier segments and answers queries by distance along them.
 * SetPoints filters the input, BuildSegments makes the segments, and Measure integrates them into
 * cumulative_ and boundary_, which share one index. Sample brings a distance into range with
 * ResolveDistance, finds the segment and parameter with Locate, and evaluates the curve there.
 * ClosestDistance goes the other way, from a point to a distance. Both tables describe the current
 * segments, so Measure must run after they change.
 */
#include "platform/scene3d/Spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/scene3d/LookRotation.h"

namespace sph {
namespace {

constexpr int PIECES = Spline::PIECES_PER_SEGMENT;
constexpr float MERGE_DISTANCE = 1e-5f;

// Five-point Gauss-Legendre nodes and weights on -1..1.
constexpr double GAUSS_X[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                               0.9061798459386640};
constexpr double GAUSS_W[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                               0.2369268850561891};

using Segment = std::array<glm::vec3, 4>;

glm::vec3 Bezier(const Segment& s, float t) {
  float u = 1.0f - t;
  return (u * u * u) * s[0] + (3.0f * u * u * t) * s[1] + (3.0f * u * t * t) * s[2] + (t * t * t) * s[3];
}

glm::vec3 BezierDerivative(const Segment& s, float t) {
  float u = 1.0f - t;
  return (3.0f * u * u) * (s[1] - s[0]) + (6.0f * u * t) * (s[2] - s[1]) + (3.0f * t * t) * (s[3] - s[2]);
}

// Arc length of a segment between curve parameters a and b.
float ArcLength(const Segment& s, float a, float b) {
  // Maps the nodes from -1..1 to a..b. The weights add up to 2, so a constant speed of 3 from 0 to
  // 0.5 gives 2 * 3 * 0.25 = 1.5.
  double half = 0.5 * (static_cast<double>(b) - a), mid = 0.5 * (static_cast<double>(a) + b);
  double sum = 0.0;
  for (int i = 0; i < 5; ++i)
    sum += GAUSS_W[i] * glm::length(BezierDerivative(s, static_cast<float>(mid + half * GAUSS_X[i])));
  return static_cast<float>(sum * half);
}

bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

Spline::Spline(std::vector<glm::vec3> points, bool closed) { SetPoints(std::move(points), closed); }

void Spline::SetPoints(std::vector<glm::vec3> points, bool closed) {
  points_.clear();
  closed_ = closed;
  size_t dropped = 0;
  for (const glm::vec3& p : points) {
    if (!Finite(p)) {
      ++dropped;
      continue;
    }
    // Compares with the last point kept, not the last one read: of x = 0, 0.6e-5 and 1.2e-5 the
    // middle one goes and the third stays.
    if (!points_.empty() && glm::distance(points_.back(), p) < MERGE_DISTANCE) continue;
    points_.push_back(p);
  }
  if (dropped > 0)
    Log::Error("Spline: left out " + std::to_string(dropped) + " point(s) with a non-finite coordinate");
  if (closed_ && points_.size() > 1 && glm::distance(points_.front(), points_.back()) < MERGE_DISTANCE)
    points_.pop_back();
  BuildSegments();
  Measure();
}

void Spline::SetUp(const glm::vec3& up) {
  if (Finite(up) && glm::length(up) > 1e-9f) up_ = glm::normalize(up);
}

void Spline::BuildSegments() {
  segments_.clear();
  const size_t n = points_.size();
  if (n < 2) return;
  const size_t count = closed_ ? n : n - 1;
  auto at = [&](long i) -> glm::vec3 {
    long m = static_cast<long>(n);
    // The second modulo handles negative indices: with 4 points, -1 becomes -1 + 4 = 3, the last
    // point.
    if (closed_) return points_[static_cast<size_t>(((i % m) + m) % m)];
    // Beyond an open end, mirror the neighbour so the end tangent follows the chord.
    if (i < 0) return 2.0f * points_[0] - points_[1];
    if (i >= m) return 2.0f * points_[n - 1] - points_[n - 2];
    return points_[static_cast<size_t>(i)];
  };
  segments_.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    long k = static_cast<long>(i);
    glm::vec3 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    // Centripetal knot spacing.
    float d0 = std::max(std::sqrt(glm::distance(p0, p1)), 1e-4f);
    float d1 = std::max(std::sqrt(glm::distance(p1, p2)), 1e-4f);
    float d2 = std::max(std::sqrt(glm::distance(p2, p3)), 1e-4f);
    // Both tangents are scaled by d1 to suit a parameter running 0..1 over the segment. With
    // points at 0, 4 and 5 on a line, d0 = 2 and d1 = 1, so m1 = (4/2 - 5/3 + 1/1) * 1 = 4/3.
    glm::vec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
    glm::vec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
    // A cubic Bezier's derivative at its start is three times the first handle's offset, hence the
    // thirds.
    segments_.push_back({p1, p1 + m1 / 3.0f, p2 - m2 / 3.0f, p2});
  }
}

void Spline::Measure() {
  cumulative_.assign(1, 0.0f);
  boundary_.clear();
  length_ = 0.0f;
  if (segments_.empty()) {
    if (!points_.empty()) boundary_.push_back(points_[0]);
    return;
  }
  cumulative_.reserve(segments_.size() * PIECES + 1);
  boundary_.reserve(segments_.size() * PIECES + 1);
  boundary_.push_back(segments_[0][0]);
  double total = 0.0;
  for (const Segment& s : segments_) {
    for (int k = 0; k < PIECES; ++k) {
      float a = static_cast<float>(k) / PIECES, b = static_cast<float>(k + 1) / PIECES;
      total += ArcLength(s, a, b);
      cumulative_.push_back(static_cast<float>(total));
      boundary_.push_back(Bezier(s, b));
    }
  }
  length_ = static_cast<float>(total);
}

// A path without length, or a non-finite distance, gives 0. On a length of 10, LOOP takes -3 to 7,
// while REVERSE takes 13 to 20 - 13 = 7.
float Spline::ResolveDistance(float d, EndOfPath end) const {
  if (!(length_ > 0.0f) || !std::isfinite(d)) return 0.0f;
  switch (end) {
    case EndOfPath::LOOP: {
      float r = std::fmod(d, length_);
      if (r < 0.0f) r += length_;
      // Adding the length to a tiny negative remainder can round to the length itself, which is
      // the start again.
      return r >= length_ ? 0.0f : r;
    }
    case EndOfPath::REVERSE: {
      float r = std::fmod(d, 2.0f * length_);
      if (r < 0.0f) r += 2.0f * length_;
      return std::clamp(r > length_ ? 2.0f * length_ - r : r, 0.0f, length_);
    }
    case EndOfPath::STOP:
      break;
  }
  return std::clamp(d, 0.0f, length_);
}

// Needs at least one segment, which Sample checks first; without one, pieces - 1 would wrap
// around.
void Spline::Locate(float d, size_t& segment, float& t) const {
  const size_t pieces = segments_.size() * PIECES;
  size_t j = static_cast<size_t>(std::upper_bound(cumulative_.begin(), cumulative_.end(), d) - cumulative_.begin());
  j = j == 0 ? 0 : j - 1;
  if (j >= pieces) j = pieces - 1;
  segment = j / PIECES;
  const Segment& s = segments_[segment];
  // Piece 20, for example, is the fifth piece of segment 1 and covers t from 4/16 = 0.25 to
  // 0.3125.
  float ta = static_cast<float>(j % PIECES) / PIECES, tb = ta + 1.0f / PIECES;
  float want = d - cumulative_[j];
  float span = cumulative_[j + 1] - cumulative_[j];
  t = span > 0.0f ? ta + (tb - ta) * std::clamp(want / span, 0.0f, 1.0f) : ta;
  // Newton steps on arc length(ta, t) = want; the speed is the derivative.
  // The first guess is already close on a piece this short, so this stops
  // after one or two steps.
  for (int it = 0; it < 4 && span > 0.0f; ++it) {
    float error = ArcLength(s, ta, t) - want;
    if (std::abs(error) <= 1e-5f * span) break;
    float speed = glm::length(BezierDerivative(s, t));
    if (speed < 1e-7f) break;
    // The clamp keeps t inside the piece found in the table, even when a step overshoots.
    t = std::clamp(t - error / speed, ta, tb);
  }
}

glm::vec3 Spline::TangentAt(size_t segment, float t) const {
  const Segment& s = segments_[segment];
  glm::vec3 d = BezierDerivative(s, t);
  // A closed path of two points comes here at both points, where the chords in and out cancel and
  // leave no tangent.
  if (glm::length(d) < 1e-6f) {
    // A handle sits on its anchor: take the chord around t instead.
    float a = std::max(0.0f, t - 1e-3f), b = std::min(1.0f, t + 1e-3f);
    d = Bezier(s, b) - Bezier(s, a);
    if (glm::length(d) < 1e-9f) d = s[3] - s[0];
  }
  float len = glm::length(d);
  return len > 1e-9f ? d / len : glm::vec3(0, 0, 1);
}

glm::quat Spline::RotationFor(const glm::vec3& tangent) const { return LookRotation(tangent, up_); }

SplineSample Spline::Sample(float distance, EndOfPath end) const {
  SplineSample out;
  if (segments_.empty()) {
    if (!points_.empty()) out.position = points_[0];
    out.rotation = RotationFor(out.tangent);
    return out;
  }
  float d = ResolveDistance(distance, end);
  size_t seg;
  float t;
  Locate(d, seg, t);
  out.position = Bezier(segments_[seg], t);
  out.tangent = TangentAt(seg, t);
  out.rotation = RotationFor(out.tangent);
  out.distance = d;
  out.percent = DistanceToPercent(d);
  return out;
}

// Takes the nearest piece boundary, then searches the pieces on either side. bestSq is shared, so
// a search replaces the result only when it finds a strictly closer point. A non-finite point wins
// no comparison and gives 0.
float Spline::ClosestDistance(const glm::vec3& point) const {
  if (segments_.empty()) return 0.0f;
  size_t best = 0;
  float bestSq = INFINITY;
  for (size_t i = 0; i < boundary_.size(); ++i) {
    glm::vec3 v = boundary_[i] - point;
    float sq = glm::dot(v, v);
    if (sq < bestSq) {
      bestSq = sq;
      best = i;
    }
  }
  // Refine on the pieces either side of the nearest boundary.
  const size_t pieces = segments_.size() * PIECES;
  float bestDistance = cumulative_[std::min(best, pieces)];
  auto refine = [&](size_t j) {
    const Segment& s = segments_[j / PIECES];
    float lo = static_cast<float>(j % PIECES) / PIECES, hi = lo + 1.0f / PIECES;
    const float ta = lo;
    auto sq = [&](float t) {
      glm::vec3 v = Bezier(s, t) - point;
      return glm::dot(v, v);
    };
    // Golden-section search: the squared distance is unimodal on a piece this short.
    const float g = 0.6180339887f;
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = sq(x1), f2 = sq(x2);
    for (int it = 0; it < 30; ++it) {
      // The minimum lies left of x2 here, so x2 becomes the new end and x1 the inner point, which
      // leaves one new evaluation per round. Thirty rounds shrink the range to under a millionth
      // of its width.
      if (f1 < f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - g * (hi - lo);
        f1 = sq(x1);
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + g * (hi - lo);
        f2 = sq(x2);
      }
    }
    float t = 0.5f * (lo + hi);
    float f = sq(t);
    if (f < bestSq) {
      bestSq = f;
      bestDistance = cumulative_[j] + ArcLength(s, ta, t);
    }
  };
  // On a closed path the first and last boundaries are the same place, so the search continues
  // across the seam.
  if (best > 0) refine(best - 1);
  else if (closed_) refine(pieces - 1);
  if (best < pieces) refine(best);
  else if (closed_) refine(0);
  return ResolveDistance(bestDistance);
}

Spline Spline::Transformed(const glm::mat4& m) const {
  Spline out;
  out.closed_ = closed_;
  // Copies the kept points without SetPoints, so that no merging puts them out of step with the
  // segments. Rebuilding could also change the shape, as uneven scaling alters the knot spacing.
  out.points_.reserve(points_.size());
  for (const glm::vec3& p : points_) out.points_.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
  out.segments_.reserve(segments_.size());
  for (const Segment& s : segments_) {
    Segment t;
    for (size_t i = 0; i < 4; ++i) t[i] = glm::vec3(m * glm::vec4(s[i], 1.0f));
    out.segments_.push_back(t);
  }
  glm::vec3 up = glm::mat3(m) * up_;
  out.up_ = glm::length(up) > 1e-9f ? glm::normalize(up) : up_;
  out.Measure();
  return out;
}

}  // namespace sph
