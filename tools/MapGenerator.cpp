#include "MapGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Random.h"

namespace {

constexpr float PIPE_UNIT = 11.195f;  // pipe length per unit of "size"
constexpr float CANYON = 3.0f;        // gaps the ball rolls over at speed
constexpr float BALL_Y[] = {5, 7, 9};  // where a piece's chain ball may stand
constexpr float STONE_Y = 12, STONE_SIZE = 1.4f, STONE_UP = 3;

// Numbers as the shipped maps write them: whole numbers bare, others with
// up to three decimals (positions are on a grid, so nothing is lost).
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

struct Ball {
  int value;
  float x, y;
};
struct Spot {
  float x, y;
};

std::string Balls(const std::vector<Ball>& balls) {
  std::string s = "\"balls\": [";
  for (size_t i = 0; i < balls.size(); ++i)
    s += (i ? ", " : "") + std::string("{\"tag\": ") + std::to_string(balls[i].value) + ", \"x\": " + Num(balls[i].x) +
         ", \"y\": " + Num(balls[i].y) + "}";
  return s + "]";
}

std::string Spots(const char* key, const std::vector<Spot>& spots) {
  std::string s = std::string("\"") + key + "\": [";
  for (size_t i = 0; i < spots.size(); ++i)
    s += (i ? ", " : "") + std::string("{\"x\": ") + Num(spots[i].x) + ", \"y\": " + Num(spots[i].y) + "}";
  return s + "]";
}

std::string Rolls(const std::vector<Spot>& stones) {
  std::string s = "\"rolls\": [";
  for (size_t i = 0; i < stones.size(); ++i)
    s += (i ? ", " : "") + std::string("{\"x\": ") + Num(stones[i].x) + ", \"y\": " + Num(stones[i].y) +
         ", \"size\": " + Num(STONE_SIZE) + ", \"up\": " + Num(STONE_UP) + "}";
  return s + "]";
}

// What one segment of the course is, before it is written.
enum class Kind { ROAD, PIPE, CANYON };
struct Piece {
  Kind kind = Kind::ROAD;
  int pipes = 0;      // 1, 2 or 3 for a pipe crossing
  float size = 0;     // pipe units
  float lane = 0;     // the line's lane through the piece
  bool chain = false;  // carries the line's next ball
  bool early = false;  // a pipe follows: the chain ball stands near the piece's start
  bool late = false;   // a pipe ends here: the chain ball stands clear of its end
};

class Layout {
 public:
  Layout(uint64_t seed, Difficulty d, int length, double hazard)
      : random_(seed), difficulty_(d), length_(length), hazard_(std::clamp(hazard, 0.0, 1.0)) {}

  std::string Write() {
    std::vector<Piece> pieces = Plan();
    // The line's spots: the start ball (lane 0), every chain ball, every
    // pipe crossing. Between two spots the line runs straight, so a hazard
    // outside both spots' lanes keeps a lane's width from it.
    std::vector<std::pair<int, float>> spots{{-1, 0.0f}};  // (piece index, lane)
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].chain || pieces[i].kind == Kind::PIPE) spots.push_back({static_cast<int>(i), pieces[i].lane});
    std::vector<std::string> lines;
    // The start piece: the line's first ball right ahead of the player.
    lines.push_back("{\"tag\": \"start\", " + Balls({{2, 0, 5}}) + "}");
    int value = 4;  // the value the line carries from here
    const int target = MapGenerator::TargetValue(difficulty_, length_);
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Piece& p = pieces[i];
      if (p.kind == Kind::CANYON) {
        lines.push_back("{\"tag\": \"canyon\", \"size\": " + Num(CANYON) + "}");
      } else if (p.kind == Kind::PIPE) {
        lines.push_back(PipeLine(p, value, target));
      } else {
        // The spots either side of this piece's hazards (which stand past its chain ball).
        float before = 0, after = p.lane;
        for (const auto& [at, lane] : spots)
          if (at <= static_cast<int>(i)) before = lane;
          else {
            after = lane;
            break;
          }
        lines.push_back(RoadLine(p, before, after, value, target));
      }
    }
    lines.push_back("{\"tag\": \"finish\", \"offset\": " + std::to_string(random_.Range(0, 4)) + "}");
    std::string text = "{\n  \"data\": [\n";
    for (size_t i = 0; i < lines.size(); ++i) text += "    " + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
    return text + "  ]\n}\n";
  }

 private:
  bool Chance(double p) { return random_.NextDouble() < p; }
  // A lane next to `from` or `from` itself, on the road.
  float Step(float from, double moveChance) {
    if (!Chance(moveChance)) return from;
    if (from == 0) return Chance(0.5) ? -MapGenerator::LANE : MapGenerator::LANE;
    return 0;
  }

  // The order of pieces, which road pieces carry the chain, and the line's
  // lane through each (it changes lanes only at a chain ball).
  std::vector<Piece> Plan() {
    const int crossings = static_cast<int>(std::lround(hazard_ * length_ / 2.5));
    const int gaps = static_cast<int>(std::lround(hazard_ * 2.0));
    // Pipes and gaps go between road pieces, never before the second one nor
    // after the last, never two in a row.
    std::vector<size_t> slots;
    for (size_t i = 2; i + 1 < static_cast<size_t>(length_); i += 2) slots.push_back(i);
    for (size_t i = slots.size(); i > 1; --i)
      std::swap(slots[i - 1], slots[static_cast<size_t>(random_.Range(0, static_cast<int>(i)))]);
    std::vector<std::optional<Piece>> before(static_cast<size_t>(length_));
    for (size_t k = 0; k < slots.size() && k < static_cast<size_t>(crossings + gaps); ++k) {
      Piece p;
      if (k < static_cast<size_t>(crossings)) {
        p.kind = Kind::PIPE;
        p.pipes = Chance(0.3 + 0.7 * hazard_) ? (Chance(hazard_) ? 1 : 2) : 3;
        p.size = static_cast<float>(1.0 + std::round(hazard_ * 4.0 * random_.NextDouble()) * 0.5);
      } else {
        p.kind = Kind::CANYON;
      }
      before[slots[k]] = p;
    }
    std::vector<Piece> pieces;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i]) pieces.push_back(*before[i]);
      pieces.push_back(Piece{});
    }
    // Spread the chain's balls over the road pieces.
    const int target = MapGenerator::TargetValue(difficulty_, length_);
    int needed = 0;
    for (int v = 4; v < target; v *= 2) ++needed;  // 4 … target/2; the 2 is on the start piece
    std::vector<size_t> roads;
    for (size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].kind == Kind::ROAD) roads.push_back(i);
    const int n = static_cast<int>(roads.size());
    for (int i = 0; i < n; ++i)
      if ((i + 1) * needed / n > i * needed / n) pieces[roads[static_cast<size_t>(i)]].chain = true;
    // Lanes.
    float lane = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      Piece& p = pieces[i];
      const Piece* next = i + 1 < pieces.size() ? &pieces[i + 1] : nullptr;
      const bool afterPipe = i > 0 && pieces[i - 1].kind == Kind::PIPE;
      if (p.kind == Kind::PIPE) {
        // Two pipes leave the middle lane open: a line there gets three.
        if (p.pipes == 2 && lane == 0) p.pipes = 3;
      } else if (p.kind == Kind::ROAD && p.chain) {
        p.early = next && next->kind == Kind::PIPE;
        p.late = afterPipe;
        // Off a pipe the ball keeps its lane for a piece: it has no room to swerve.
        const float was = lane;
        if (!afterPipe) lane = Step(lane, 0.45);
        // Two pipes ahead stand on the side lanes: take the side the line
        // came from (one lane at a time), or either.
        if (!afterPipe && p.early && next->pipes == 2 && lane == 0)
          lane = was != 0 ? was : Chance(0.5) ? -MapGenerator::LANE : MapGenerator::LANE;
      }
      p.lane = lane;
    }
    return pieces;
  }

  // A value the line does not carry at or after this point, so knocking it
  // never adds to the line; 0 when every value is one the line will carry.
  int DecoyValue(int lineValue, int target) {
    std::vector<int> allowed;
    for (int v = 2; v <= 1024; v *= 2)
      if (v < lineValue || v > target) allowed.push_back(v);
    if (allowed.empty()) return 0;
    return allowed[static_cast<size_t>(random_.Range(0, static_cast<int>(allowed.size())))];
  }

  // `from` and `next`: the lanes of the line's spots before and after this
  // piece's hazards.
  std::string RoadLine(const Piece& p, float from, float next, int& value, int target) {
    std::vector<Ball> balls;
    std::vector<Spot> saws, stones;
    const float chainY = p.early ? BALL_Y[0] : p.late ? BALL_Y[2] : BALL_Y[random_.Range(0, 3)];
    if (p.chain) {
      balls.push_back({value, p.lane, chainY});
      value *= 2;
    }
    // Lanes the line does not use in this piece hold its hazard, if any,
    // and its decoy, never both: a decoy would lure a ball that missed a
    // merge into the saw or stone behind it.
    std::vector<float> free;
    for (float l : {-MapGenerator::LANE, 0.0f, MapGenerator::LANE})
      if (l != from && l != next) free.push_back(l);
    float hazardLane = 99;
    if (!free.empty()) {
      const float x = free[static_cast<size_t>(random_.Range(0, static_cast<int>(free.size())))];
      if (Chance(0.15 + 0.5 * hazard_)) {
        saws.push_back({x, 11});
        hazardLane = x;
      } else if (Chance(0.6 * hazard_)) {
        stones.push_back({x, STONE_Y});
        hazardLane = x;
      }
    }
    std::vector<float> side;
    for (float l : {-MapGenerator::LANE, 0.0f, MapGenerator::LANE})
      if (l != from && l != next && l != hazardLane) side.push_back(l);
    if (!side.empty() && Chance(0.7))
      if (const int decoy = DecoyValue(value / 2, target))
        balls.push_back({decoy, side[static_cast<size_t>(random_.Range(0, static_cast<int>(side.size())))], chainY});
    std::string line = "{\"tag\": \"road\"";
    if (!balls.empty()) line += ", " + Balls(balls);
    if (!saws.empty()) line += ", " + Spots("thorns", saws);
    if (!stones.empty()) line += ", " + Rolls(stones);
    return line + "}";
  }

  std::string PipeLine(const Piece& p, int& value, int target) {
    std::string line = "{\"tag\": \"pipe\", \"count\": " + std::to_string(p.pipes);
    if (p.pipes == 1) {
      line += ", \"x\": " + Num(p.lane);
    } else {
      line += ", \"x\": 0, \"w\": " + Num(MapGenerator::LANE);
    }
    line += ", \"size\": " + Num(p.size);
    if (p.pipes == 2) {
      std::vector<Ball> balls;
      const float y = p.size * PIPE_UNIT / 2;
      if (p.chain) {
        balls.push_back({value, p.lane, y});
        value *= 2;
      }
      if (const int decoy = DecoyValue(value / 2, target)) balls.push_back({decoy, -p.lane, y});
      line += ", " + Balls(balls);
    }
    return line + "}";
  }

  sph::RandomGenerator random_;
  Difficulty difficulty_;
  int length_;
  double hazard_;
};

}  // namespace

std::optional<Difficulty> MapGenerator::ParseDifficulty(std::string_view name) {
  if (name == "easy") return Difficulty::EASY;
  if (name == "medium") return Difficulty::MEDIUM;
  if (name == "hard") return Difficulty::HARD;
  return std::nullopt;
}

const char* MapGenerator::Name(Difficulty d) {
  switch (d) {
    case Difficulty::EASY: return "easy";
    case Difficulty::MEDIUM: return "medium";
    case Difficulty::HARD: return "hard";
  }
  return "?";
}

WinBand MapGenerator::Band(Difficulty d) {
  switch (d) {
    case Difficulty::EASY: return {90, 100};
    case Difficulty::MEDIUM: return {60, 90};
    case Difficulty::HARD: return {30, 60};
  }
  return {};
}

double MapGenerator::StartHazard(Difficulty d) {
  switch (d) {
    case Difficulty::EASY: return 0.1;
    case Difficulty::MEDIUM: return 0.45;
    case Difficulty::HARD: return 0.8;
  }
  return 0.5;
}

int MapGenerator::TargetValue(Difficulty d, int length) {
  int target = d == Difficulty::EASY ? 256 : d == Difficulty::MEDIUM ? 512 : 1024;
  // The start piece carries the 2, each road piece at most one more ball.
  while (target > 4 && target > (4 << length)) target /= 2;
  return target;
}

std::string MapGenerator::Generate(uint64_t seed, Difficulty d, int length, double hazard) {
  return Layout(seed, d, std::clamp(length, MIN_LENGTH, MAX_LENGTH), hazard).Write();
}
