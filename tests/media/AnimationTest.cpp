// The clip player: keyframed poses, once and loop, float curves, and an
// end event whose handler has the last word on the pose.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/Animation.h"
#include "platform/media/AnimationRecord.h"

using namespace sph;

namespace {

// The position curve moves the object itself from x 0 to 10 in one second, while the scale curve
// drives the child named Img. The clip is given length 0 and gets its one second from the latest
// key.
std::shared_ptr<AnimationClip> Slide(bool loop) {
  auto clip = std::make_shared<AnimationClip>("slide", 0.0f, loop);
  clip->AddKey(AnimatedProperty::LOCAL_POSITION, 0.0f, {0, 0, 0});
  clip->AddKey(AnimatedProperty::LOCAL_POSITION, 1.0f, {10, 0, 0});
  clip->AddKey(AnimatedProperty::LOCAL_SCALE, 1.0f, {2, 2, 2}, "Img");
  return clip;
}

// Members are built in the order they stand: the engine comes first, then the objects, then the
// component that needs its object.
struct AnimationFixture : ::testing::Test {
  Engine engine;
  GameObject* btn = CreateObject("btnReward");
  GameObject* img = CreateObject("Img", btn->transform());
  Animation* anim = btn->AddComponent<Animation>();
};

TEST_F(AnimationFixture, PosesFollowTheKeysOnceOrLooping) {
  struct Case {
    bool loop;
    double run;
    float x;
    bool playing;
  };
  // At ten units per second, 0.5 s gives x 5. The loop at 1.25 s is a quarter into its second
  // pass, so x is 2.5.
  const Case cases[] = {
      {false, 0.5, 5.0f, true},
      {false, 1.5, 10.0f, false},  // ends and holds its last pose
      {true, 1.25, 2.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop ? "loop" : "once");
    // Each round adds a clip under the same name, and the looping round relies on the newest one
    // being played.
    anim->AddClip(Slide(c.loop));
    ASSERT_TRUE(anim->Play("slide"));
    engine.RunFor(c.run);
    EXPECT_NEAR(btn->transform()->LocalPosition().x, c.x, 0.2f);
    EXPECT_EQ(anim->isPlaying(), c.playing);
    EXPECT_EQ(img->transform()->LocalScale(), glm::vec3(2.0f));  // a one-key curve on a child
    anim->Stop();
  }
  // Three plays but one end: the first and third rounds were cut off by Stop, which does not count
  // as reaching the end.
  EXPECT_EQ(AnimationRecord::Count("btnReward", AnimationEventKind::END, "slide"), 1u);
  EXPECT_EQ(AnimationRecord::Count("btnReward", AnimationEventKind::PLAY, "slide"), 3u);
}

TEST_F(AnimationFixture, EndEventHandlerHasTheLastWordAndMayReplay) {
  // The flashing reward button: at the end it puts itself back and plays again later.
  auto clip = Slide(false);
  // The event sits on the last key, so the pose at x 10 and the handler's -300 fall in the same
  // frame. The handler has to run after the pose is written for its value to remain.
  clip->AddEvent(1.0f, "ResetImgPosition");
  anim->AddClip(clip);
  int resets = 0;
  anim->RegisterMethod("ResetImgPosition", [&] {
    ++resets;
    btn->transform()->SetLocalPosition({-300, 0, 0});
    // Invoke finds the method by its registered name and calls it a second later. The clip ends
    // near 1.0, replays near 2.0 and ends again near 3.0, which the checks at 1.1, 2.1 and 3.2
    // seconds bracket.
    anim->Invoke("Replay", 1.0f);
  });
  anim->RegisterMethod("Replay", [&] { anim->Play(); });
  anim->Play();
  engine.RunFor(1.1);
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(btn->transform()->LocalPosition(), glm::vec3(-300, 0, 0));
  engine.RunFor(1.0);
  EXPECT_TRUE(anim->isPlaying());
  engine.RunFor(1.1);
  EXPECT_EQ(resets, 2);
}

TEST_F(AnimationFixture, FloatCurvesReachTheirSetter) {
  auto fade = std::make_shared<AnimationClip>("fade");
  fade->AddFloatKey("alpha", 0.0f, 0.0f).AddFloatKey("alpha", 0.5f, 1.0f);
  anim->AddClip(fade);
  // Starts outside the curve's range, so the 0 read straight after Play proves that the setter was
  // called with the first key before a frame ran.
  float alpha = -1.0f;
  anim->BindFloat("alpha", [&](float a) { alpha = a; });
  anim->Play("fade");
  EXPECT_FLOAT_EQ(alpha, 0.0f);
  engine.RunFor(0.25);
  EXPECT_NEAR(alpha, 0.5f, 0.05f);
  engine.RunFor(0.5);
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  EXPECT_FLOAT_EQ(anim->FloatValue("alpha"), 1.0f);
}

TEST(AnimationClipTest, BadKeysAreRefusedAndTheLengthCoversEverything) {
  LogCapture cap;
  AnimationClip clip("c", 0.5f);
  clip.AddKey(AnimatedProperty::LOCAL_POSITION, -1.0f, {1, 1, 1});
  clip.AddKey(AnimatedProperty::LOCAL_POSITION, std::nanf(""), {1, 1, 1});
  clip.AddEvent(0.3f, "");
  // One log line for each of the three refused calls. The length also stays at 0.5, so a refused
  // key or event does not stretch the clip.
  EXPECT_EQ(cap.Count("AnimationClip 'c'"), 3u);
  EXPECT_TRUE(clip.Curves().empty());
  EXPECT_TRUE(clip.Events().empty());
  EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
  clip.AddEvent(2.0f, "Late");
  // The length is the largest of the given length, the keys and the events: a key at 1.5 leaves
  // the 2.0 set by the event alone.
  clip.AddKey(AnimatedProperty::LOCAL_SCALE, 1.5f, {1, 1, 1});
  EXPECT_FLOAT_EQ(clip.Length(), 2.0f);  // no event is out of reach
}

}  // namespace
