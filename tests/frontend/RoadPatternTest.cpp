// The shop's six road surfaces look unlike each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/RoadPattern.h"

using sph::RoadPattern;

TEST(RoadPatternSurfaces, TheSixShopSurfacesDifferInPatternOrColour) {
  const std::vector<std::string> names = {"road_asphalt", "road_grass", "road_sand",
                                          "road_ice",     "road_neon",  "road_brick"};
  for (size_t i = 0; i < names.size(); ++i) {
    const RoadPattern a = RoadPattern::For(names[i]);
    SCOPED_TRACE(names[i]);
    // The colour is dereferenced below, so a missing one must end the test here. Earlier names
    // passed this check in their own turn, which covers b as well.
    ASSERT_TRUE(a.colour.has_value());
    EXPECT_NE(a.kind, sph::RoadPatternKind::NONE);
    EXPECT_GT(a.contrast, 0.05f) << "the pattern must show";
    // Stopping at i compares each pair once, 15 pairs for six names.
    for (size_t j = 0; j < i; ++j) {
      const RoadPattern b = RoadPattern::For(names[j]);
      // Colours at least a clear step apart in some channel.
      const glm::vec3 d = glm::abs(*a.colour - *b.colour);
      // One channel is enough: a difference of (0, 0.05, 0.25) passes on blue alone.
      EXPECT_GT(std::max({d.r, d.g, d.b}), 0.2f) << "too close to " << names[j];
    }
  }
  EXPECT_FALSE(RoadPattern::For("road_stripes").colour.has_value()) << "other names keep the material's colour";
}
