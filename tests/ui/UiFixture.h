#pragma once
// A 720 × 1280 screen with one canvas (one canvas unit = one pixel) and a
// scripted pointer. Nodes are placed by their centre in canvas units from
// the canvas's lower-left corner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

inline sph::RectTransform* Place(sph::GameObject* o, glm::vec2 center, glm::vec2 size) {
  sph::RectTransform* rt = sph::EnsureRectTransform(o);
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(center);
  return rt;
}

struct UiFixture : ::testing::Test {
  sph::Engine engine;
  std::shared_ptr<sph::ScriptedInput> input = std::make_shared<sph::ScriptedInput>();
  sph::GameObject* canvasObject = nullptr;
  sph::Canvas* canvas = nullptr;

  UiFixture() {
    engine.SetInputSource(input);
    canvasObject = sph::CreateUiObject("Canvas");
    canvas = canvasObject->AddComponent<sph::Canvas>();
  }

  sph::Transform* Root() { return canvasObject->transform(); }

  sph::GameObject* Panel(const std::string& name, glm::vec2 center, glm::vec2 size, sph::Transform* parent = nullptr) {
    sph::GameObject* o = sph::CreateUiObject(name, parent ? parent : Root());
    Place(o, center, size);
    o->AddComponent<sph::Image>();
    return o;
  }

  sph::Button* MakeButton(const std::string& name, glm::vec2 center, glm::vec2 size, int* clicks,
                          sph::Transform* parent = nullptr) {
    sph::GameObject* o = Panel(name, center, size, parent);
    auto* b = o->AddComponent<sph::Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  // Press and release at a point, one frame each.
  void TapAt(glm::vec2 p) {
    input->Tap(p);
    engine.RunFrames(2);
  }
};

}  // namespace uitest
