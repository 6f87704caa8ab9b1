/*
 * Checks the conversion between floating-point values and text in both directions. Fixed tables
 * pin the exact spelling and the error results, random bit patterns must survive the round trip,
 * and with libstdc++ the output is also compared with std::to_chars. The Text helpers carry the
 * writer's result into plain strings and check its error code on the way. The random tests use
 * fixed seeds, so a failing value comes up again on the next run.
 */
#include "platform/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string Text(double d) {
  char buf[64];
  auto r = sph::ToChars(buf, buf + sizeof buf, d);
  EXPECT_EQ(r.ec, std::errc());
  // The text ends at r.ptr; the buffer holds no terminator to rely on.
  return std::string(buf, r.ptr);
}

// A separate overload keeps the value a float. Widened to double, 0.1f would need
// 0.10000000149011612 to be told apart.
std::string Text(float f) {
  char buf[64];
  auto r = sph::ToChars(buf, buf + sizeof buf, f);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// What g++'s std::to_chars prints, written out so every build checks it.
TEST(FloatChars, PrintsTheShortestTextInTheShorterForm) {
  // The shorter of plain and exponent form wins, and a tie goes to plain. 1e5 prints as 1e+05
  // because 100000 is one character longer, while 0.001 and 1e-03 are equally long and stay plain.
  const struct { double value; const char* text; } cases[] = {
      {600, "600"},         {0.1, "0.1"},        {2.5, "2.5"},         {-3, "-3"},
      {0, "0"},             {-0.0, "-0"},        {1e22, "1e+22"},      {1e21, "1e+21"},
      {123456789, "123456789"}, {1e5, "1e+05"}, {123000, "123000"}, {1234567, "1234567"}, {0.001, "0.001"},
      {0.0001, "1e-04"},    {0.00012, "0.00012"}, {1.5e-7, "1.5e-07"}, {1e100, "1e+100"},
      {5e-324, "5e-324"},   {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.30000000000000004, "0.30000000000000004"}, {5578261492483788800.0, "5578261492483788800"},
      {HUGE_VAL, "inf"},    {-HUGE_VAL, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
  EXPECT_EQ(Text(0.1f), "0.1");
  EXPECT_EQ(Text(1280.0f), "1280");
  EXPECT_EQ(Text(16.666666f), "16.666666");
  EXPECT_EQ(Text(3.4028235e38f), "3.4028235e+38");
  EXPECT_EQ(Text(std::nanf("")), "nan");
}

TEST(FloatChars, ReportsABufferTooSmall) {
  // "600" needs three characters, one more than there is. The error then comes with the end of the
  // buffer as its pointer.
  char buf[2];
  auto r = sph::ToChars(buf, buf + sizeof buf, 600.0);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(FloatChars, ReadsTheGeneralFormAndStopsWhereItEnds) {
  // used counts the characters taken. An exponent without digits is not part of the number, so
  // "1e+" reads as 1 and uses one character; "0x10" reads as 0 and stops at the x.
  const struct { const char* text; double value; size_t used; std::errc ec; } cases[] = {
      {"600", 600, 3, std::errc()},        {"-0.25", -0.25, 5, std::errc()},
      {"1e3", 1000, 3, std::errc()},       {"2.5E-1x", 0.25, 6, std::errc()},
      {".5", 0.5, 2, std::errc()},         {"5.", 5, 2, std::errc()},
      {"1e", 1, 1, std::errc()},           {"1e+", 1, 1, std::errc()},
      {"0x10", 0, 1, std::errc()},         {"12 ", 12, 2, std::errc()},
      {"inf", HUGE_VAL, 3, std::errc()},   {"-Infinity", -HUGE_VAL, 9, std::errc()},
      {"+1", 0, 0, std::errc::invalid_argument}, {" 1", 0, 0, std::errc::invalid_argument},
      {"", 0, 0, std::errc::invalid_argument},   {".", 0, 0, std::errc::invalid_argument},
      {"-", 0, 0, std::errc::invalid_argument},  {"abc", 0, 0, std::errc::invalid_argument},
      {"1e999", 0, 5, std::errc::result_out_of_range},
  };
  for (const auto& c : cases) {
    double d = 0;
    const size_t n = std::strlen(c.text);
    auto r = sph::FromChars(c.text, c.text + n, d);
    EXPECT_EQ(r.ec, c.ec) << c.text;
    EXPECT_EQ(static_cast<size_t>(r.ptr - c.text), c.used) << c.text;
    // The value is compared on success only: "1e999" uses its five characters but reports a range
    // error.
    if (c.ec == std::errc()) EXPECT_EQ(d, c.value) << c.text;
  }
  // Reading stops at the end given, not at a terminator.
  double d = 0;
  const char* text = "12345";
  EXPECT_EQ(sph::FromChars(text, text + 2, d).ptr, text + 2);
  EXPECT_EQ(d, 12);
}

TEST(FloatChars, EveryTextReadsBackAsItsValue) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Random bits can form infinities and NaN, and a NaN would fail the comparison below even when
    // read back correctly.
    if (!std::isfinite(d)) continue;
    const std::string t = Text(d);
    double back = 0;
    auto r = sph::FromChars(t.data(), t.data() + t.size(), back);
    ASSERT_EQ(r.ptr, t.data() + t.size()) << t;
    // Exact equality is meant: the shortest text must still single out one double.
    ASSERT_EQ(back, d) << t;
  }
}

#if defined(__GLIBCXX__)
// Where the library has them, the texts are exactly the library's.
TEST(FloatChars, MatchesTheStandardLibrary) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> scale(-30, 30);
  char buf[64];
  for (int i = 0; i < 50000; ++i) {
    uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Random bit patterns, and values of the sizes the game writes.
    for (double v : {d, std::round(std::pow(10.0, scale(rng)) * 1000) / 1000}) {
      auto r = std::to_chars(buf, buf + sizeof buf, v);
      ASSERT_EQ(Text(v), std::string(buf, r.ptr));
    }
    // Dividing by three keeps the exponent between -10 and 10, well inside the range of a float.
    const float f = static_cast<float>(std::pow(10.0, scale(rng) / 3));
    auto rf = std::to_chars(buf, buf + sizeof buf, f);
    ASSERT_EQ(Text(f), std::string(buf, rf.ptr));
  }
}
#endif

}  // namespace
