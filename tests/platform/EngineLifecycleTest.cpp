// Lifecycle order, activation, destruction and scene loads, stepped frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

using namespace sph;

namespace {

// Points at the running fixture's list. Null makes Rec do nothing, which matters after TearDown:
// the fixture's engine is destroyed later than that.
std::vector<std::string>* g_calls = nullptr;

// Records every hook as "name:Hook".
class Recorder : public Component {
 public:
  // Read at the moment a hook runs. A component added to an active object has already recorded its
  // Awake and OnEnable as "r" by the time the caller can change the label.
  std::string label = "r";
  int configured = 0;  // set by a prefab before Awake
  // -1 means Awake has not run; otherwise it holds what configured was at that moment.
  int seenInAwake = -1;
  void Rec(const char* hook) {
    if (g_calls) g_calls->push_back(label + ":" + hook);
  }
  void Awake() override {
    seenInAwake = configured;
    Rec("Awake");
  }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override { Rec("Update"); }
  void LateUpdate() override { Rec("LateUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  // Hands over the calls so far and empties the list, so each expectation covers only what
  // happened since the last Take.
  std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
  }
  // Declared before the engine, so it is destroyed after it.
  std::vector<std::string> calls;
  Engine engine;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
  GameObject* go = CreateObject("a");
  auto* r = go->AddComponent<Recorder>();
  // On an active object both hooks run inside AddComponent; Start waits for the next frame.
  EXPECT_EQ(Take(), (Calls{"r:Awake", "r:OnEnable"}));

  engine.Frame(1.0 / 60);
  EXPECT_EQ(Take(), (Calls{"r:Start", "r:Update", "r:LateUpdate"}));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Take(), (Calls{"r:Update", "r:LateUpdate"}));

  // Start runs once: disabling and enabling again does not repeat it.
  r->SetEnabled(false);
  // The frame spent disabled adds no Update or LateUpdate, so two frames leave only one pair in
  // the list below.
  engine.Frame(1.0 / 60);
  r->SetEnabled(true);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Take(), (Calls{"r:OnDisable", "r:OnEnable", "r:Update", "r:LateUpdate"}));

  Destroy(go);
  EXPECT_EQ(Take(), Calls{});  // deferred to the end of the frame
  // The doomed object still gets its full frame, and only then OnDisable and OnDestroy.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Take(), (Calls{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
  GameObject* go = CreateObject("a");
  // Must come before AddComponent, which would otherwise run Awake at once.
  go->SetActive(false);
  go->AddComponent<Recorder>();
  engine.RunFrames(3);
  EXPECT_TRUE(Take().empty());
  // Awake and OnEnable run inside this call, while Start is again left to the next frame.
  go->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"r:Awake", "r:OnEnable"}));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(Take(), (Calls{"r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndActivationIsPreOrder) {
  GameObject* parent = CreateObject("p");
  GameObject* child = CreateObject("c", parent->transform());
  parent->AddComponent<Recorder>()->label = "p";
  child->AddComponent<Recorder>()->label = "c";
  // Drops the hooks from building the objects, which were recorded under the default label.
  Take();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child keeps its own flag and is off only through its parent. That is why switching the
  // parent on again also enables the child.
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable"}));

  // Moving an active object under an inactive parent disables it.
  GameObject* other = CreateObject("o");
  other->SetActive(false);
  child->transform()->SetParent(other->transform());
  EXPECT_EQ(Take(), (Calls{"c:OnDisable"}));
}

TEST_F(LifecycleTest, PrefabFieldsAreSetBeforeAwake) {
  // The builder fills the tree before its components wake: seenInAwake is 42 and the child's Awake
  // already carries its new label. Waking then goes parent first, with Awake and OnEnable together
  // for each object.
  Prefab prefab("Ball", "8", 6, [](GameObject& root) {
    auto* r = root.AddComponent<Recorder>();
    r->configured = 42;
    CreateObject("child", root.transform())->AddComponent<Recorder>()->label = "child";
  });
  GameObject* a = Instantiate(prefab);
  GameObject* b = Instantiate(prefab);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Ball");
  EXPECT_EQ(a->tag(), "8");
  EXPECT_EQ(a->layer(), 6);
  EXPECT_EQ(a->GetComponent<Recorder>()->seenInAwake, 42);
  EXPECT_EQ(a->transform()->ChildCount(), 1);
  EXPECT_EQ(Take(), (Calls{"r:Awake", "r:OnEnable", "child:Awake", "child:OnEnable", "r:Awake", "r:OnEnable",
                           "child:Awake", "child:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndImmediateDestroyIsNot) {
  GameObject* a = CreateObject("a");
  GameObject* child = CreateObject("child", a->transform());
  // A Ref turns false when its object is destroyed, whereas the raw pointers must not be used
  // after that.
  Ref<GameObject> ra = a, rchild = child;
  Destroy(a);
  EXPECT_TRUE(ra);  // still there until the frame ends
  EXPECT_EQ(GameObject::Find("a"), a);
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rchild);  // children go with their parent
  EXPECT_EQ(GameObject::Find("a"), nullptr);

  GameObject* b = CreateObject("b");
  Ref<GameObject> rb = b;
  b->AddComponent<Recorder>()->label = "b";
  Take();
  // OnDisable and OnDestroy run inside the call, with no frame in between.
  DestroyImmediate(b);
  EXPECT_FALSE(rb);
  EXPECT_EQ(Take(), (Calls{"b:OnDisable", "b:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsGameTime) {
  GameObject* a = CreateObject("a");
  Ref<GameObject> ra = a;
  Destroy(a, 0.5f);
  // At 60 frames a second this is 27 frames, just short of the half second; the next 0.1 s adds 6
  // and passes it at 0.55 s.
  engine.RunFor(0.45);
  EXPECT_TRUE(ra);
  engine.RunFor(0.1);
  EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, SceneLoadReplacesSceneAtEndOfFrameKeepingSurvivors) {
  // The label is set after AddComponent and still appears in "fresh:Awake", so a scene's objects
  // wake only when its builder has returned.
  engine.RegisterScene("Next", [](Engine&) { CreateObject("fresh")->AddComponent<Recorder>()->label = "fresh"; });
  GameObject* old = CreateObject("old");
  old->AddComponent<Recorder>()->label = "old";
  GameObject* keeper = CreateObject("keeper");
  DontDestroyOnLoad(keeper);
  Ref<GameObject> rold = old, rkeeper = keeper;
  Take();

  // Only requests the load. The old scene stays active and gets one more full frame before it is
  // taken down.
  LoadScene("Next");
  EXPECT_EQ(engine.ActiveScene().name(), "Untitled");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.ActiveScene().name(), "Next");
  EXPECT_FALSE(rold);
  EXPECT_TRUE(rkeeper);
  EXPECT_NE(GameObject::Find("/fresh"), nullptr);
  // The new object wakes at the end of this frame, too late for a Start, which is therefore not in
  // the list.
  EXPECT_EQ(Take(), (Calls{"old:Start", "old:Update", "old:LateUpdate", "old:OnDisable", "old:OnDestroy", "fresh:Awake",
                           "fresh:OnEnable"}));

  LogCapture log;
  // An unknown name is reported by the call itself; no frame has to run.
  LoadScene("Nowhere");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

TEST_F(LifecycleTest, FindByPathTagAndType) {
  GameObject* canvas = CreateObject("Canvas");
  GameObject* dialog = CreateObject("PopupExitDialog", canvas->transform());
  GameObject* no = CreateObject("noBtn", dialog->transform());
  CreateObject("noBtn", canvas->transform());  // same name elsewhere
  no->SetTag("Finish");
  // A leading slash ties the path to a root object. Without it the path may begin at a deeper
  // level, as the lookups below show.
  EXPECT_EQ(GameObject::Find("/Canvas"), canvas);
  EXPECT_EQ(GameObject::Find("/PopupExitDialog"), nullptr);  // not a root
  // The parent in the path is what tells this noBtn from the one directly under the canvas.
  EXPECT_EQ(GameObject::Find("PopupExitDialog/noBtn"), no);
  EXPECT_EQ(GameObject::Find("/Canvas/PopupExitDialog/noBtn"), no);
  EXPECT_EQ(GameObject::FindWithTag("Finish"), no);
  EXPECT_EQ(no->Path(), "Canvas/PopupExitDialog/noBtn");
  dialog->SetActive(false);
  EXPECT_EQ(GameObject::Find("PopupExitDialog/noBtn"), nullptr);  // inactive objects are not found
  EXPECT_EQ(canvas->transform()->Find("PopupExitDialog/noBtn"), no->transform());  // but children are

  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  auto* r = no->AddComponent<Recorder>();
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);  // inactive
  // The argument true includes components on inactive objects.
  EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
  int steps = 0;
  struct Counter : Component {
    int* n;
    explicit Counter(int* p) : n(p) {}
    void FixedUpdate() override { ++*n; }
  };
  CreateObject("c")->AddComponent<Counter>(&steps);
  // One second of game time holds 50 fixed steps of 0.02 s, although 60 frames were drawn.
  engine.RunFor(1.0);  // 60 frames of 1/60 s
  EXPECT_EQ(steps, 50);
  // At scale 0 real time passes but game time stands still, so no step falls due.
  Time::SetTimeScale(0.0f);
  engine.RunFor(1.0);
  EXPECT_EQ(steps, 50);
  Time::SetTimeScale(2.0f);
  // Half a second at double speed is one second of game time, hence 50 more steps.
  engine.RunFor(0.5);
  EXPECT_EQ(steps, 100);
}

}  // namespace

namespace {

// Hooks that destroy objects while the engine is still delivering to them.
class SelfDestroyer : public Component {
 public:
  // Selects the one hook that does the killing, so each test case strikes at a single point.
  enum When { IN_AWAKE, IN_ENABLE, IN_DISABLE };
  // Set before Awake: an object that is already active awakes inside AddComponent.
  explicit SelfDestroyer(When w, GameObject* v = nullptr) : when(w), victim(v) {}
  When when;
  GameObject* victim;  // nullptr: this object
  // The hooks do nothing after this call, since the object that went may be the one that owns this
  // component.
  void Kill() { DestroyImmediate(victim ? victim : gameObject()); }
  void Awake() override {
    if (when == IN_AWAKE) Kill();
  }
  void OnEnable() override {
    if (when == IN_ENABLE) Kill();
  }
  void OnDisable() override {
    if (when == IN_DISABLE) Kill();
  }
};

TEST_F(LifecycleTest, ImmediateDestroyFromInsideAHookIsSafe) {
  for (auto when : {SelfDestroyer::IN_AWAKE, SelfDestroyer::IN_ENABLE}) {
    Prefab prefab("p", [when](GameObject& root) {
      // Added first, so the root goes while the recorder and the child are still waiting for their
      // turn to wake.
      root.AddComponent<SelfDestroyer>(when);
      root.AddComponent<Recorder>();
      CreateObject("child", root.transform())->AddComponent<Recorder>()->label = "child";
    });
    // Held in a Ref because the object may already be gone when Instantiate returns.
    Ref<GameObject> r = Instantiate(prefab);
    EXPECT_FALSE(r);  // gone at once, and nothing after it touched freed memory
  }
  // A parent's OnDisable destroying its own child while the parent goes.
  GameObject* parent = CreateObject("parent");
  GameObject* child = CreateObject("child", parent->transform());
  child->AddComponent<Recorder>()->label = "child";
  parent->AddComponent<SelfDestroyer>(SelfDestroyer::IN_DISABLE, child);
  Take();
  Ref<GameObject> rp = parent, rc = child;
  // The parent's OnDisable destroys the child in the middle of the parent's own teardown, which
  // then has to pass over the child instead of running its hooks again.
  DestroyImmediate(parent);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_EQ(Take(), (Calls{"child:OnDisable", "child:OnDestroy"}));  // once each
  // One more frame would run into entries the engine had kept for the destroyed objects.
  engine.Frame(1.0 / 60);
}

TEST_F(LifecycleTest, LoadSceneNowInsideAFrameWaitsForItsEnd) {
  engine.RegisterScene("Next", [](Engine&) { CreateObject("fresh"); });
  struct Loader : Component {
    // Loading on the spot would take down the very object whose Update is running, so the load is
    // put off with a warning.
    void Update() override { Engine::Current().LoadSceneNow("Next"); }
  };
  CreateObject("loader")->AddComponent<Loader>();
  LogCapture log;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.ActiveScene().name(), "Next");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "end of this frame"));
}

}  // namespace
