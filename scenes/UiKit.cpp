#include "scenes/UiKit.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace UiKit {

sph::GameObject* Node(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size) {
  sph::GameObject* o = sph::CreateUiObject(name, parent ? parent->transform() : nullptr);
  sph::RectTransform* rt = sph::EnsureRectTransform(o);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return o;
}

sph::GameObject* Cover(const std::string& name, sph::GameObject* parent) {
  sph::GameObject* o = sph::CreateUiObject(name, parent->transform());
  sph::RectTransform* rt = sph::EnsureRectTransform(o);
  rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt->SetSizeDelta({0.0f, 0.0f});
  return o;
}

sph::Image* Picture(sph::GameObject* o, const std::string& sprite, glm::vec4 colour) {
  auto* image = o->AddComponent<sph::Image>();
  image->sprite = sprite;
  image->color = colour;
  return image;
}

sph::Text* Label(const std::string& name, sph::GameObject* parent, const std::string& text, glm::vec2 pos,
                 glm::vec2 size, int fontSize) {
  sph::GameObject* o = Node(name, parent, pos, size);
  auto* t = o->AddComponent<sph::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = sph::TextAnchor::MIDDLE_CENTER;
  t->raycastTarget = false;
  return t;
}

sph::GameObject* MakeButton(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                            const std::string& caption, const std::string& sprite) {
  sph::GameObject* o = Node(name, parent, pos, size);
  Picture(o, sprite, BUTTON_COLOUR);
  o->AddComponent<sph::Button>();
  if (!caption.empty()) Label("Text", o, caption, {0.0f, 0.0f}, size, 36);
  return o;
}

void OnClick(sph::GameObject* button, std::function<void()> action) {
  button->GetComponent<sph::Button>()->onClick.AddListener(std::move(action));
}

sph::GameObject* Page(const std::string& name, sph::GameObject* canvas, glm::vec4 backdrop) {
  sph::GameObject* page = Cover(name, canvas);
  page->SetActive(false);
  Picture(page, "", backdrop);
  return page;
}

sph::GameObject* Body(sph::GameObject* page, glm::vec2 size) {
  sph::GameObject* body = Node("bg", page, {0.0f, 0.0f}, size);
  Picture(body, "panel", PANEL_COLOUR);
  return page;
}

}  // namespace UiKit
