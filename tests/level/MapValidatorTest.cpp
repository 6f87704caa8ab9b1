/*
 * Runs small map documents through MapValidator and checks what it reports, and where. The refused
 * cases carry one defect each and name the segment, key and message fragment expected. The
 * accepted cases must give no problems and must then translate in Maker without throwing, which
 * ties the validator's rules to what the translation can take. A last test fixes the full wording
 * and order when a document has several defects.
 */
#include "level/MapValidator.h"

#include <gtest/gtest.h>

#include <string>

#include "level/Maker.h"

namespace {

using nlohmann::json;

// The text must be well-formed JSON, since a parse error would throw here before the validator
// runs. "m.json" is only the label that comes back as each problem's source.
std::vector<MapProblem> Check(const std::string& text) { return MapValidator::Validate(json::parse(text), "m.json"); }

// A document with one segment list; `segments` is the inside of "data".
std::string Doc(const std::string& segments) { return R"({"data": [)" + segments + "]}"; }

struct BadCase {
  const char* name;
  std::string text;
  // Index in "data", counted from 0, or -1 when the problem concerns the document as a whole.
  int segment;
  // Path inside the segment, such as "balls[0].y" or "tracks[0].scale.s". It is empty when the
  // segment or the document itself has the wrong type.
  const char* key;
  const char* what;  // a fragment of the message
};

// Prints the short name instead of the struct's bytes, and must share the struct's namespace to be
// found.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class MapValidatorRefusesTest : public testing::TestWithParam<BadCase> {};

TEST_P(MapValidatorRefusesTest, ReportsSegmentAndKey) {
  const auto& c = GetParam();
  auto problems = Check(c.text);
  std::string all;
  for (const auto& p : problems) all += p.ToString() + "\n";
  // A case may hold one defect only: a second would fail here, and the collected text shows all of
  // them. It also guards the reads of problems[0] that follow.
  ASSERT_EQ(problems.size(), 1u) << all;
  EXPECT_EQ(problems[0].source, "m.json");
  EXPECT_EQ(problems[0].segment, c.segment);
  EXPECT_EQ(problems[0].key, c.key);
  EXPECT_NE(problems[0].what.find(c.what), std::string::npos) << problems[0].ToString();
}

// Put in front of the segment under test, so that the expected index is 1 and a validator that
// always answered 0 would be caught.
const std::string START = R"({"tag": "start"})";
// The keys follow a comma, so they must not be empty.
std::string Road(const std::string& keys) { return START + R"(, {"tag": "road", )" + keys + "}"; }

// Some cases turn on their numbers. 3000000000 is a whole number but exceeds the largest 32-bit
// int, 2147483647. -1e39 still fits a double, so it parses, but is beyond the range of float. Two
// finishes of offset 600 lay 604 cubes each: the first stays below 1024, the second brings the sum
// to 1208 and is the segment blamed. Both cases without "w" look for the word "count", because the
// message explains that the key is needed only for some counts.
INSTANTIATE_TEST_SUITE_P(
    Malformed, MapValidatorRefusesTest,
    testing::Values(
        BadCase{"NotAnObject", "[1, 2]", -1, "", "JSON object"},
        BadCase{"NoData", R"({"date": []})", -1, "data", "missing"},
        BadCase{"DataNotArray", R"({"data": {"tag": "start"}})", -1, "data", "array"},
        BadCase{"SegmentNotObject", Doc(R"("road")"), 0, "", "found string"},
        BadCase{"SegmentWithoutTag", Doc(R"({"size": 3})"), 0, "tag", "missing"},
        BadCase{"TagNotText", Doc(R"({"tag": 4})"), 0, "tag", "must be text"},
        BadCase{"BallWithoutTag", Doc(Road(R"("balls": [{"x": 1, "y": 2}])")), 1, "balls[0].tag", "missing"},
        BadCase{"BallWithoutX", Doc(Road(R"("balls": [{"tag": 2, "y": 2}])")), 1, "balls[0].x", "missing"},
        BadCase{"SecondBallWithoutY",
                Doc(Road(R"("balls": [{"tag": 2, "x": 0, "y": 1}, {"tag": 2, "x": 1}])")), 1, "balls[1].y", "missing"},
        BadCase{"Ball2048", Doc(Road(R"("balls": [{"tag": 2048, "x": 1, "y": 2}])")), 1, "balls[0].tag", "2048 is not a ball value"},
        BadCase{"BallNotPowerOfTwo", Doc(Road(R"("balls": [{"tag": 6, "x": 1, "y": 2}])")), 1, "balls[0].tag", "not a ball value"},
        BadCase{"BallOne", Doc(Road(R"("balls": [{"tag": 1, "x": 1, "y": 2}])")), 1, "balls[0].tag", "not a ball value"},
        BadCase{"BallTagText", Doc(Road(R"("balls": [{"tag": "4", "x": 1, "y": 2}])")), 1, "balls[0].tag", "found string"},
        BadCase{"BallXBoolean", Doc(Road(R"("balls": [{"tag": 4, "x": true, "y": 2}])")), 1, "balls[0].x", "found boolean"},
        BadCase{"BallsNotArray", Doc(Road(R"("balls": {"tag": 4})")), 1, "balls", "must be an array"},
        BadCase{"BallsNull", Doc(Road(R"("balls": null)")), 1, "balls", "found null"},
        BadCase{"BallEntryNotObject", Doc(Road(R"("balls": [4])")), 1, "balls[0]", "must be an object"},
        BadCase{"StartBallWithoutY", Doc(R"({"tag": "start", "balls": [{"tag": 2, "x": 0}]})"), 0, "balls[0].y", "missing"},
        BadCase{"ThornWithoutY", Doc(Road(R"("thorns": [{"x": 1}])")), 1, "thorns[0].y", "missing"},
        BadCase{"TrackWithoutScale", Doc(Road(R"("tracks": [{"x": 1, "y": 2}])")), 1, "tracks[0].scale", "missing"},
        BadCase{"TrackScaleWithoutS", Doc(Road(R"("tracks": [{"x": 1, "y": 2, "scale": {"w": 1, "h": 1}}])")), 1,
                "tracks[0].scale.s", "missing"},
        BadCase{"TrackScaleNotObject", Doc(Road(R"("tracks": [{"x": 1, "y": 2, "scale": [1, 1, 1]}])")), 1,
                "tracks[0].scale", "found array"},
        BadCase{"RollWithoutUp", Doc(Road(R"("rolls": [{"x": 1, "y": 2, "size": 1}])")), 1, "rolls[0].up", "missing"},
        BadCase{"PipeWithoutCount", Doc(R"({"tag": "pipe", "x": 0, "size": 1})"), 0, "count", "missing"},
        BadCase{"PipeCountText", Doc(R"({"tag": "pipe", "count": "2", "x": 0, "w": 1, "size": 1})"), 0, "count", "found string"},
        BadCase{"PipeCountFraction", Doc(R"({"tag": "pipe", "count": 1.5, "x": 0, "size": 1})"), 0, "count", "not a whole number"},
        BadCase{"PipeWithoutX", Doc(R"({"tag": "pipe", "count": 1, "size": 1})"), 0, "x", "missing"},
        BadCase{"PipeWithoutSize", Doc(R"({"tag": "pipe", "count": 3, "x": 0, "w": 1})"), 0, "size", "missing"},
        BadCase{"TwoPipesWithoutW", Doc(R"({"tag": "pipe", "count": 2, "x": 0, "size": 1})"), 0, "w", "count"},
        BadCase{"ThreePipesWithoutW", Doc(R"({"tag": "pipe", "count": 3, "x": 0, "size": 1})"), 0, "w", "count"},
        BadCase{"TwoPipeBallBad", Doc(R"({"tag": "pipe", "count": 2, "x": 0, "w": 3, "size": 1, "balls": [{"tag": 2048, "x": 3, "y": 1}]})"),
                0, "balls[0].tag", "not a ball value"},
        BadCase{"CanyonWithoutSize", Doc(R"({"tag": "canyon"})"), 0, "size", "missing"},
        BadCase{"CanyonSizeText", Doc(R"({"tag": "canyon", "size": "30"})"), 0, "size", "found string"},
        BadCase{"FinishWithoutOffset", Doc(START + R"(, {"tag": "finish"})"), 1, "offset", "missing"},
        BadCase{"FinishOffsetNegative", Doc(R"({"tag": "finish", "offset": -1})"), 0, "offset", "negative"},
        BadCase{"FinishOffsetFraction", Doc(R"({"tag": "finish", "offset": 1.5})"), 0, "offset", "not a whole number"},
        BadCase{"FinishOffsetBeyondInt", Doc(R"({"tag": "finish", "offset": 3000000000})"), 0, "offset", "out of range"},
        BadCase{"FinishLaysTooManyCubes", Doc(R"({"tag": "finish", "offset": 600}, {"tag": "finish", "offset": 600})"), 1,
                "offset", "more than 1024"},
        BadCase{"CoordinateHuge", Doc(Road(R"("thorns": [{"x": 1, "y": 1e7}])")), 1, "thorns[0].y", "out of range"},
        BadCase{"CoordinateBeyondFloat", Doc(R"({"tag": "canyon", "size": -1e39})"), 0, "size", "out of range"}),
    [](const auto& info) { return info.param.name; });

struct GoodCase {
  const char* name;
  std::string text;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

// The validator is given the whole document, the translation only its "data" list.
class MapValidatorAcceptsTest : public testing::TestWithParam<GoodCase> {};

// What the translation skips or ignores is not a problem, and the translation
// of what passes must not fail.
TEST_P(MapValidatorAcceptsTest, ConformsAndTranslates) {
  auto problems = Check(GetParam().text);
  for (const auto& p : problems) ADD_FAILURE() << p.ToString();
  // A fresh Maker for each case, so that no cursor is carried over from another.
  Maker maker;
  EXPECT_NO_THROW(maker.TransformTranslater(json::parse(GetParam().text)["data"]));
}

// A segment that the translation skips is not looked into, so wrong types inside "Road" or a pipe
// with count 4 pass. The same goes for balls on one or three pipes, which are never laid: even a
// 2048 is accepted there. Whole numbers may be written as decimals, such as 4.0, and a canyon may
// have a negative size. Coordinates of 1000000 and -1000000 still pass, while the refused cases
// include 1e7.
INSTANTIATE_TEST_SUITE_P(
    Conforming, MapValidatorAcceptsTest,
    testing::Values(
        GoodCase{"EmptyData", Doc("")},
        GoodCase{"UnknownTagsSkipped", Doc(R"({"tag": "Road", "balls": "not read"}, {"tag": "START"}, {"tag": "bridge"})")},
        GoodCase{"OtherPipeCountsSkipped",
                 Doc(R"({"tag": "pipe", "count": 4}, {"tag": "pipe", "count": 0, "x": "?"}, {"tag": "pipe", "count": -2})")},
        GoodCase{"BallsOffTwoPipesIgnored", Doc(R"({"tag": "pipe", "count": 1, "x": 0, "size": 2, "balls": 7},
               {"tag": "pipe", "count": 3, "x": 0, "w": 4, "size": 2, "balls": [{"tag": 2048}]})")},
        GoodCase{"ExtraKeysIgnored",
                 R"({"version": 3, "data": [{"tag": "start", "note": "x", "balls": [{"tag": 2, "x": 0, "y": 1, "id": 5}]}], "more": {}})"},
        GoodCase{"DecimalsAndIntegers", Doc(R"({"tag": "start", "balls": [{"tag": 4.0, "x": -1.5, "y": 3}]},
               {"tag": "pipe", "count": 2.0, "x": 0, "w": 4.5, "size": 1.5, "balls": [{"tag": 1024, "x": 4.5, "y": 2}]},
               {"tag": "finish", "offset": 1.0}, {"tag": "finish", "offset": 0}, {"tag": "canyon", "size": -3})")},
        GoodCase{"ObjectsAtTheirLimits", Doc(R"({"tag": "road", "thorns": [], "tracks": [{"x": 0, "y": 0, "scale": {"w": 1, "h": 2, "s": 3, "t": 0}}],
                "rolls": [{"x": 0, "y": 5, "size": 1000000, "up": -1000000}]})")}),
    [](const auto& info) { return info.param.name; });

// Problems come in document order, and within a ball the tag is reported before the missing y, so
// a bad value does not end the check of that ball. The valid start segment adds no line but still
// counts, which makes the pipe segment 1 and the road segment 2.
TEST(MapValidatorTest, ReportsEveryProblemOnItsOwnLine) {
  auto problems = Check(Doc(R"({"tag": "start"},
                             {"tag": "pipe", "count": 2, "x": 0, "size": 1},
                             {"tag": "road", "balls": [{"tag": 2048, "x": 0}]})"));
  std::vector<std::string> lines;
  for (const auto& p : problems) lines.push_back(p.ToString());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"(m.json: segment 1 ("pipe"): "w": missing (needed when "count" is 2 or 3))",
                       R"(m.json: segment 2 ("road"): "balls[0].tag": 2048 is not a ball value a map may place (2, 4, 8 ... 1024))",
                       R"(m.json: segment 2 ("road"): "balls[0].y": missing)",
                   }));
}

}  // namespace
