#pragma once
// A smooth path through a list of points, measured by arc length.
//
// The curve is a chain of cubic Bezier segments, one between each pair of
// neighbouring points, so it passes through every point. Each segment's
// inner handles come from centripetal Catmull-Rom tangents (knot spacing the
// square root of the chord length), which never forms cusps or loops inside a
// segment and follows the points tightly where they bunch up. An open path's
// end tangents point along its first and last chords; a closed path also joins
// its last point back to its first, smoothly.
//
// Every query takes a distance along the curve in the curve's own units (the
// length of the path, not a curve parameter), so a follower moving at s units
// per second covers s units of road however the points are spaced. Lengths
// are integrated numerically (Gauss-Legendre over 16 pieces per segment);
// positions at a distance are accurate to well under a thousandth of a unit
// for paths of game size.
//
// Rotation at a distance: forward (+z) along the tangent, up as near the
// path's up vector (world +y unless set) as the tangent allows.
#include <array>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sph {

// What a distance beyond either end of the path means.
enum class EndOfPath {
  LOOP,     // wraps around: length + 1 is 1
  REVERSE,  // bounces back: length + 1 is length - 1
  STOP,     // clamps to the nearest end
};

struct SplineSample {
  glm::vec3 position{0.0f};
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};  // unit length
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float distance = 0.0f;  // along the path, after the end rule was applied
  float percent = 0.0f;   // distance / length, 0..1
};

class Spline {
 public:
  static constexpr int PIECES_PER_SEGMENT = 16;

  Spline() = default;
  // Points closer than 1e-5 to the previous one are merged, and a closed
  // path's last point is dropped when it repeats the first. Points with a
  // non-finite coordinate are left out (and logged).
  explicit Spline(std::vector<glm::vec3> points, bool closed = false);
  void SetPoints(std::vector<glm::vec3> points, bool closed = false);

  const std::vector<glm::vec3>& Points() const { return points_; }
  bool closed() const { return closed_; }
  size_t SegmentCount() const { return segments_.size(); }
  float Length() const { return length_; }

  // The up vector that rotations lean toward; world +y by default.
  const glm::vec3& up() const { return up_; }
  void SetUp(const glm::vec3& up);

  // The default end rule: closed paths loop, open ones stop at their ends.
  EndOfPath DefaultEnd() const { return closed_ ? EndOfPath::LOOP : EndOfPath::STOP; }
  // A distance brought into 0..Length() by an end rule.
  float ResolveDistance(float distance, EndOfPath end) const;
  float ResolveDistance(float distance) const { return ResolveDistance(distance, DefaultEnd()); }

  SplineSample Sample(float distance, EndOfPath end) const;
  SplineSample Sample(float distance) const { return Sample(distance, DefaultEnd()); }
  SplineSample SampleAtPercent(double percent) const { return Sample(static_cast<float>(percent * length_)); }
  glm::vec3 PositionAtDistance(float distance) const { return Sample(distance).position; }
  glm::vec3 PositionAtDistance(float distance, EndOfPath end) const { return Sample(distance, end).position; }
  glm::vec3 TangentAtDistance(float distance) const { return Sample(distance).tangent; }
  glm::vec3 TangentAtDistance(float distance, EndOfPath end) const { return Sample(distance, end).tangent; }
  glm::quat RotationAtDistance(float distance) const { return Sample(distance).rotation; }
  glm::quat RotationAtDistance(float distance, EndOfPath end) const { return Sample(distance, end).rotation; }

  // Distance along the path of the point on it nearest to `point`.
  float ClosestDistance(const glm::vec3& point) const;

  float DistanceToPercent(float distance) const { return length_ > 0.0f ? distance / length_ : 0.0f; }
  float PercentToDistance(double percent) const { return static_cast<float>(percent * length_); }

  // The same curve carried through an affine transform (the Bezier handles
  // are transformed, so the shape is exactly the transformed shape; lengths
  // are measured anew). The up vector turns with the transform.
  Spline Transformed(const glm::mat4& m) const;

 private:
  using Segment = std::array<glm::vec3, 4>;  // Bezier control points
  void BuildSegments();
  void Measure();
  // Segment and curve parameter at a distance already in 0..length.
  void Locate(float distance, size_t& segment, float& t) const;
  glm::vec3 TangentAt(size_t segment, float t) const;
  glm::quat RotationFor(const glm::vec3& tangent) const;

  std::vector<glm::vec3> points_;
  bool closed_ = false;
  glm::vec3 up_{0.0f, 1.0f, 0.0f};
  std::vector<Segment> segments_;
  std::vector<float> cumulative_;  // length up to each piece boundary; PIECES_PER_SEGMENT per segment, plus 1
  std::vector<glm::vec3> boundary_;  // position at each piece boundary (for ClosestDistance)
  float length_ = 0.0f;
};

}  // namespace sph
