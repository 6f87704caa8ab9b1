// The second scene's roadside balls: merges of equal balls, sinking in
// water, and the burst pairs.
#include <glm/glm.hpp>

#include "SecondSceneFixture.h"
#include "second/SecondEnemy.h"
#include "second/SecondOther.h"

namespace {

using second_test::SecondSceneFixture;

// Adds hand-made balls to the loaded scene and sends them collision and trigger messages directly,
// so a test decides exactly which pair meets and when.
class SecondBallsTest : public SecondSceneFixture {
 protected:
  void SetUp() override { Load(); }

  // The object's tag is its value, as text. Gravity is off so that the ball stays where it was put
  // until the test acts on it.
  sph::GameObject& Roadside(const std::string& value, glm::vec3 at, int layer = sph::Layers::ENEMY) {
    sph::GameObject* o = sph::CreateObject("Roadside" + value);
    o->SetTag(value);
    o->SetLayer(layer);
    o->transform()->SetPosition(at);
    o->AddComponent<sph::SphereCollider>();
    o->AddComponent<sph::Rigidbody>()->SetUseGravity(false);
    return *o;
  }
  // Balls of one value can sit on several layers, so both tag and layer must match. Objects at a
  // height of -50 or lower are left out even when active.
  int ActiveWith(const std::string& tag, int layer) {
    int n = 0;
    for (sph::GameObject* o : engine.AllObjects())
      if (o->activeInHierarchy() && o->tag() == tag && o->layer() == layer && o->transform()->Position().y > -50) ++n;
    return n;
  }
  // Tells one side only, with no physics step; a test that needs both sides of a contact calls it
  // twice. Only gameObject is filled in, so handlers tested this way must not rely on contact
  // points.
  static void Collide(sph::Component& c, sph::GameObject& other) {
    sph::Collision hit;
    hit.gameObject = &other;
    c.OnCollisionEnter(hit);
  }
};

TEST_F(SecondBallsTest, TwoEqualRoadsideBallsBecomeOneOfTheNextValue) {
  sph::GameObject& a = Roadside("8", {30, 1, 300});
  sph::GameObject& b = Roadside("8", {33, 1, 300});
  auto* ea = a.AddComponent<SecondEnemy>();
  b.AddComponent<SecondEnemy>();
  // One frame lets the new components start; by then the ball tagged 8 has worked out its next
  // value, 16.
  engine.RunFrames(1, DT);
  EXPECT_EQ(ea->nextTag, 16);
  // The scene may have balls of this value already, so the merge is measured as a difference and
  // not as a total.
  const int before = ActiveWith("16", sph::Layers::ENEMY);
  // One message is enough: the receiver retires both balls and brings up a single replacement.
  Collide(*ea, b);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(ActiveWith("16", sph::Layers::ENEMY), before + 1);
  // The popped-up ball is a free roadside ball that can merge again.
  Seconds(3.0);
  EXPECT_EQ(ActiveWith("16", sph::Layers::ENEMY), before + 1);
}

TEST_F(SecondBallsTest, UnequalOr2048BallsDoNotMergeAndAWetBallSinksForTenSeconds) {
  sph::GameObject& a = Roadside("4", {30, 1, 300});
  sph::GameObject& b = Roadside("8", {33, 1, 300});
  // This pair is equal, so only the value 2048 itself can be what keeps it from merging; the 4 and
  // 8 above cover the unequal case.
  sph::GameObject& c = Roadside("2048", {30, 1, 310});
  sph::GameObject& d = Roadside("2048", {33, 1, 310});
  auto* ea = a.AddComponent<SecondEnemy>();
  auto* ec = c.AddComponent<SecondEnemy>();
  d.AddComponent<SecondEnemy>();
  engine.RunFrames(1, DT);
  Collide(*ea, b);
  Collide(*ec, d);
  EXPECT_TRUE(a.activeSelf() && b.activeSelf() && c.activeSelf() && d.activeSelf());

  sph::GameObject* water = sph::CreateObject("Water");
  water->SetTag("Water2");
  ea->OnTriggerEnter(*water);
  // The layer changes at once, long before the ball goes.
  EXPECT_EQ(a.layer(), sph::Layers::PLAYER_BALL_NO_SCRIPT);
  // 9.9 s and then 0.2 s more bracket the ten seconds without depending on the exact frame.
  Seconds(9.9);
  EXPECT_TRUE(a.activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(a.activeSelf());
}

TEST_F(SecondBallsTest, AnEqualPairBurstsOnceWithATwoSecondPopUpAndBothStay) {
  sph::GameObject& a = Roadside("16", {30, 1, 300}, sph::Layers::SECOND_OTHER);
  sph::GameObject& b = Roadside("16", {33, 1, 300}, sph::Layers::SECOND_OTHER);
  auto* oa = a.AddComponent<SecondOther>();
  auto* ob = b.AddComponent<SecondOther>();
  // This is the component's own field, the value of the pop-up, and not the object's tag, which
  // stays "16".
  oa->tag = ob->tag = "32";
  engine.RunFrames(1, DT);
  const int before = ActiveWith("32", sph::Layers::ENEMY);
  Collide(*oa, b);
  // The first message has already marked both balls as collided, so this one must add neither a
  // second pop-up nor a burst on b.
  Collide(*ob, a);  // the other side of the same contact
  EXPECT_TRUE(oa->hasCollided && ob->hasCollided);
  EXPECT_EQ(ActiveWith("32", sph::Layers::ENEMY), before + 1);
  EXPECT_EQ(a.transform()->ChildCount(), 1);  // the burst
  EXPECT_EQ(b.transform()->ChildCount(), 0);
  Seconds(2.1);
  EXPECT_EQ(ActiveWith("32", sph::Layers::ENEMY), before);
  EXPECT_TRUE(a.activeSelf() && b.activeSelf());
  const int bursts = a.transform()->ChildCount();  // the burst may have ended and gone
  // The marks last beyond the pop-up's two seconds: a new contact between the same balls does
  // nothing.
  Collide(*oa, b);
  EXPECT_EQ(a.transform()->ChildCount(), bursts);
  EXPECT_EQ(ActiveWith("32", sph::Layers::ENEMY), before);
}

}  // namespace
