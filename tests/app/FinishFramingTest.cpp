// The runner's finish as a player sees it, frame by frame from the last
// stretch of course 0 to the ball resting on its cube: the gate's crossbar
// never takes more than a fortieth of the view, and every number of the stair
// that is on screen is whole, no part of it behind a step (not met yet). Checked on the
// draw list the window would draw (the camera, the boxes and the labels),
// so it needs no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "frontend/DrawList.h"
#include "frontend/SceneWalk.h"
#include "frontend/LabelQuads.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/VirtualCamera.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr glm::vec2 VIEW{720.0f, 1280.0f};

glm::vec3 Ndc(const glm::mat4& viewProjection, glm::vec3 p, bool* inFront) {
  const glm::vec4 c = viewProjection * glm::vec4(p, 1.0f);
  *inFront = c.w > 1e-4f;
  return glm::vec3(c) / std::max(c.w, 1e-4f);
}

// True when the segment from `from` to just short of `to` passes through the box `model` draws.
bool Crosses(const glm::mat4& model, glm::vec3 from, glm::vec3 to) {
  const glm::mat4 inv = glm::inverse(model);
  const glm::vec3 a(inv * glm::vec4(from, 1.0f)), b(inv * glm::vec4(to, 1.0f));
  const glm::vec3 d = b - a;
  float lo = 0.0f, hi = 0.999f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-8f) {
      if (a[i] < -0.5f || a[i] > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - a[i]) / d[i], t1 = (0.5f - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return true;
}

struct Findings {
  int framesSeen = 0;
  int finishFrames = 0;  // of them under the finish camera
  int labelsChecked = 0;
  float widestBar = 0.0f;  // share of the view
  std::vector<std::string> cut;
};

// The stair's steps: each value's box, by its renderer's label.
std::vector<std::pair<int, sph::Bounds>> Steps(sph::Engine& engine) {
  std::vector<std::pair<int, sph::Bounds>> out;
  for (sph::MeshRenderer* r : engine.FindObjectsOfType<sph::MeshRenderer>()) {
    bool onStair = false;
    for (const sph::Transform* t = r->transform()->Parent(); t; t = t->Parent())
      onStair = onStair || t->gameObject()->name() == "Stair";
    if (!r->isActiveAndEnabled() || !onStair) continue;
    if (!r->materials.empty() && r->materials.front().numberLabel)
      out.push_back({*r->materials.front().numberLabel, r->bounds()});
  }
  return out;
}

void Look(sph::Engine& engine, double at, Findings& f) {
  sph::DrawList list;
  sph::SceneWalk::Collect(engine, list);
  const glm::mat4& vp = list.camera.viewProjection;
  const glm::vec3 eye = list.camera.position;
  ++f.framesSeen;

  // The share of the view the crossbar covers: rays through a grid of the
  // view's pixels that meet it.
  const glm::mat4 unproject = glm::inverse(vp);
  for (sph::MeshRenderer* r : engine.FindObjectsOfType<sph::MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || r->gameObject()->name() != "Banner") continue;
    const glm::mat4 model = r->transform()->LocalToWorldMatrix();
    int hits = 0, rays = 0;
    for (int gy = 0; gy < 64; ++gy)
      for (int gx = 0; gx < 36; ++gx, ++rays) {
        const glm::vec2 n((gx + 0.5f) / 36.0f * 2.0f - 1.0f, (gy + 0.5f) / 64.0f * 2.0f - 1.0f);
        const glm::vec4 nearP = unproject * glm::vec4(n, -1.0f, 1.0f), farP = unproject * glm::vec4(n, 1.0f, 1.0f);
        if (Crosses(model, glm::vec3(nearP) / nearP.w, glm::vec3(farP) / farP.w)) ++hits;
      }
    f.widestBar = std::max(f.widestBar, static_cast<float>(hits) / static_cast<float>(rays));
  }

  // The numbers as the finish frames them: from the line on, under the finish camera.
  const sph::GameObject* finishCamera = nullptr;
  for (sph::VirtualCamera* v : engine.FindObjectsOfType<sph::VirtualCamera>(true))
    if (v->gameObject()->name() == "CM vcam finish") finishCamera = v->gameObject();
  if (!finishCamera || !finishCamera->activeInHierarchy()) return;
  ++f.finishFrames;
  for (const auto& [value, step] : Steps(engine)) {
    // The label drawn for this step: its value, nearest the step's middle.
    const sph::DrawLabel* label = nullptr;
    for (const sph::DrawLabel& l : list.labels)
      if (l.value == value &&
          (!label || glm::distance(l.position, step.center) < glm::distance(label->position, step.center)))
        label = &l;
    if (!label || glm::distance(label->position, step.center) > glm::length(step.extents) * 2.0f) continue;
    const glm::vec3 up = glm::normalize(list.camera.up);
    const glm::vec3 right = glm::normalize(glm::cross(label->position - eye, up));
    bool front = false;
    const glm::vec3 top = Ndc(vp, label->position + up * (label->size / 2), &front);
    const glm::vec3 bottom = Ndc(vp, label->position - up * (label->size / 2), &front);
    if (!front || (top.y - bottom.y) * VIEW.y / 2 < sph::LabelQuads::MIN_LABEL_PIXELS) continue;
    // Points over the inked middle of the label: digits about 0.6 of its height wide.
    const float width = 0.6f * label->size * static_cast<float>(std::to_string(label->value).size());
    int seen = 0, hidden = 0;
    for (float u : {-0.4f, -0.2f, 0.0f, 0.2f, 0.4f})
      for (float v : {-0.3f, 0.0f, 0.3f}) {
        const glm::vec3 p = label->position + right * (u * width) + up * (v * label->size);
        const glm::vec3 n = Ndc(vp, p, &front);
        if (!front || std::abs(n.x) > 1.0f || std::abs(n.y) > 1.0f) continue;
        ++seen;
        for (const sph::DrawItem& item : list.opaque)
          if (item.shape == sph::MeshShape::BOX && Crosses(item.model, eye, p)) {
            ++hidden;
            break;
          }
      }
    if (seen == 0 || hidden == seen) continue;  // wholly behind the step before it: not drawn, not cut
    ++f.labelsChecked;
    if (hidden > 0)
      f.cut.push_back("at " + std::to_string(at) + " s the stair's " + std::to_string(label->value) + ": " + std::to_string(hidden) +
                      " of " + std::to_string(seen) + " points behind a box, seen from " +
                      std::to_string(eye.y - step.center.y) + " above and " + std::to_string(step.center.z - eye.z) +
                      " before it");
  }
}

// Plays the finish once for the suite.
class FinishFraming : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    sph::Prefs::SetInt("LEVEL", 2);
    sph::Prefs::SetInt("PATHCREATORID", 0);
    sph::Engine engine;
    auto input = std::make_shared<sph::ScriptedInput>();
    engine.SetInputSource(input);
    SceneRegistry::RegisterAll(engine);
    engine.LoadSceneNow("MainScene");

    // Course 0 won on cube 256, steered as the gallery's result page is,
    // looked at every 0.05 s from the last stretch to the ball at rest.
    std::string script =
        "wait until shown PopupNewLoadingPanel/startBtn 10\ntap PopupNewLoadingPanel/startBtn\n"
        "wait until hidden firstImg 30\nwait 2.5\ntap PlayPanel\npress 0.5 0.3\nwait 2.5\n"
        "drag 0.5 0.3 0.25 0.3 0.5\nwait 19.5\ndrag 0.25 0.3 0.5 0.3 0.5\nwait 2.5\ndrag 0.5 0.3 0.7 0.3 0.5\n";
    for (int k = 0; k < 240; ++k) script += "wait 0.05\nshot look.png\n";
    script += "wait until finished 30\nrelease\nexpect on cube 256\n";
    for (int k = 0; k < 40; ++k) script += "wait 0.05\nshot look.png\n";
    std::vector<sph_app::ScenarioCommand> commands;
    if (!sph_app::ParseScenario(script, commands, error)) return;
    sph::LogCapture log;
    sph_app::ScenarioRunner runner(engine, 1.0 / 60.0, input, log);
    double at = 0.0;
    runner.shot = [&](const std::string&, std::string&) {
      at += 0.05;
      Look(engine, at, found);
      return true;
    };
    played = runner.Run(commands, error);
  }
  static inline Findings found;
  static inline bool played = false;
  static inline std::string error;
};

TEST_F(FinishFraming, TheGatesCrossbarNeverFillsTheView) {
  ASSERT_TRUE(played) << error;
  EXPECT_EQ(found.framesSeen, 280);
  // It passes high over the cameras: never more than a fortieth of the view
  // (one across the middle of the view at close range takes a tenth).
  EXPECT_LT(found.widestBar, 1.0f / 40.0f);
}

// A number on a step is whole: no step in front of it covers any of it.
TEST_F(FinishFraming, TheStairsNumbersAreWhole) {
  ASSERT_TRUE(played) << error;
  EXPECT_GT(found.finishFrames, 60) << "the finish camera took over";
  EXPECT_GT(found.labelsChecked, 40) << "the stair was in view";
  EXPECT_TRUE(found.cut.empty()) << found.cut.size() << " cut, the first: " << found.cut.front();
  for (size_t k = 1; k < found.cut.size() && k < 8; ++k) ADD_FAILURE() << found.cut[k];
}

}  // namespace
