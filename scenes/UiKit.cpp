/*
 * Builds interface trees out of nested nodes. Node places a child by offset and size, Cover
 * stretches one over its parent, and Picture, Label and MakeButton put images, texts and buttons
 * on what those two make. The larger builders are combinations of these: LanguageRow and
 * LanguageButton both finish in WithSwitch, and GuideView asks GuideTextSize for a font size
 * before it lays out its sheets. In ResultBox and GuideView the order of creation is part of the
 * result, because their parts are found by child index.
 */
#include "scenes/UiKit.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/i18n/Translate.h"
#include "platform/ui/Text.h"
#include "platform/Layers.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/LanguageSwitch.h"
#include "screens/PageView.h"

namespace UiKit {

// A null parent is allowed and is passed on as a null transform; Cover, by contrast, needs a real
// parent.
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
  // With the anchors on the parent's opposite corners, the size delta is the difference from the
  // parent's size, so zero below means exactly as large as the parent, also after the parent is
  // resized.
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
  // A caption lies over its button, so it stays out of raycasts and leaves the tap to the button's
  // own image.
  t->raycastTarget = false;
  return t;
}

// An empty caption creates no "Text" child at all, so the child indexes then start with whatever
// the caller adds first. ResultBox and LanguageButton depend on that.
sph::GameObject* MakeButton(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                            const std::string& caption, const std::string& sprite) {
  sph::GameObject* o = Node(name, parent, pos, size);
  Picture(o, sprite, BUTTON_COLOUR);
  o->AddComponent<sph::Button>();
  if (!caption.empty()) Label("Text", o, caption, {0.0f, 0.0f}, size, 36);
  return o;
}

// The object must already carry a Button, as the lookup is used directly. Listeners add up: a
// second call on the same button adds an action and does not replace the first.
void OnClick(sph::GameObject* button, std::function<void()> action) {
  button->GetComponent<sph::Button>()->onClick.AddListener(std::move(action));
}

namespace {

// Shared end of both language controls. The label and the compact flag are set before ShowChoice
// runs, since the callers hand over a label that has no text yet.
sph::GameObject* WithSwitch(sph::GameObject* button, sph::Text* label, bool compact) {
  auto* sw = button->AddComponent<LanguageSwitch>();
  sw->label = label;
  sw->compact = compact;
  sw->ShowChoice();
  // The listener keeps a Ref and tests it on each tap, so a tap that comes after the switch is
  // gone does nothing.
  sph::Ref<LanguageSwitch> ref(sw);
  OnClick(button, [ref] {
    if (ref) ref->Tap();
  });
  return button;
}

}  // namespace

sph::GameObject* LanguageRow(sph::GameObject* parent, float y) {
  Label("languageTxt", parent, N_("Language"), {-110.0f, y}, {220.0f, 70.0f});
  // The caption spans -220 to 0 across and the button 40 to 240, which leaves a gap of 40 between
  // them.
  sph::GameObject* button = MakeButton("language", parent, {140.0f, y}, {200.0f, 80.0f});
  return WithSwitch(button, Label("Text", button, "", {0.0f, 0.0f}, {190.0f, 80.0f}, 32), false);
}

sph::GameObject* LanguageButton(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                                const std::string& sprite) {
  sph::GameObject* button = MakeButton(name, parent, pos, size, "", sprite);
  return WithSwitch(button, Label("Text", button, "", {0.0f, 0.0f}, size, 28), true);
}

sph::GameObject* Page(const std::string& name, sph::GameObject* canvas, glm::vec4 backdrop) {
  sph::GameObject* page = Cover(name, canvas);
  page->SetActive(false);
  Picture(page, "", backdrop);
  return page;
}

// Call this before adding the popup's controls: "bg" has to come earlier among the page's children
// to be drawn under them.
sph::GameObject* Body(sph::GameObject* page, glm::vec2 size) {
  sph::GameObject* body = Node("bg", page, {0.0f, 0.0f}, size);
  Picture(body, "panel", PANEL_COLOUR);
  return page;
}

ResultLayout ResultBox(sph::GameObject* page, const std::string& title, int titleSize) {
  ResultLayout out;
  sph::GameObject* content = Node("content", page, {0.0f, 0.0f}, {680.0f, 1000.0f});
  out.head = Node("head", content, {0.0f, 380.0f}, {500.0f, 160.0f});
  Picture(out.head, "level_up");
  Label("Text", out.head, title, {0.0f, 0.0f}, {480.0f, 140.0f}, titleSize);
  // The body spans 280 down to -360 and the head 460 down to 300, so the banner clears the box by
  // 20.
  sph::GameObject* body = Node("body", content, {0.0f, -40.0f}, {640.0f, 640.0f});
  sph::GameObject* box = Node("box", body, {0.0f, 0.0f}, {640.0f, 640.0f});
  Picture(box, "panel", PANEL_COLOUR);
  Picture(Node("light", box, {0.0f, 160.0f}, {300.0f, 300.0f}), "light")->raycastTarget = false;
  out.score = Node("scoreGroup", box, {0.0f, 120.0f}, {500.0f, 120.0f});
  Picture(Node("coinIcon", out.score, {-120.0f, 0.0f}, {80.0f, 80.0f}), "coin");
  // The three empty labels hold child indexes 1 to 3 behind the coin icon at 0, which puts
  // "goldTxt" at 4. Removing one would shift it.
  Label("x", out.score, "", {-60.0f, 0.0f}, {20.0f, 80.0f});
  Label("y", out.score, "", {-40.0f, 0.0f}, {20.0f, 80.0f});
  Label("z", out.score, "", {-20.0f, 0.0f}, {20.0f, 80.0f});
  out.gold = Label("goldTxt", out.score, "+ 0", {80.0f, 0.0f}, {260.0f, 90.0f}, 60);
  Label("tip", box, N_("Watch a video for"), {0.0f, 0.0f}, {560.0f, 60.0f}, 36);
  Picture(Node("divider", box, {0.0f, -40.0f}, {560.0f, 4.0f}), "line");
  Picture(Node("gift", box, {0.0f, -80.0f}, {80.0f, 80.0f}), "gift");
  // No caption here: a "Text" child would take index 0 and push "amount" from 1 to 2.
  out.reward = MakeButton("btnReward", box, {0.0f, -180.0f}, {420.0f, 120.0f}, "", "reward_btn");
  Picture(Node("icon", out.reward, {-150.0f, 0.0f}, {70.0f, 70.0f}), "video")->raycastTarget = false;
  sph::GameObject* amount = Node("amount", out.reward, {40.0f, 0.0f}, {300.0f, 100.0f});
  Picture(Node("coin", amount, {-100.0f, 0.0f}, {60.0f, 60.0f}), "coin")->raycastTarget = false;
  Label("x3", amount, N_("X3"), {-30.0f, 0.0f}, {80.0f, 80.0f}, 40);
  Label("goldTxt", amount, "0", {70.0f, 0.0f}, {160.0f, 80.0f}, 48);
  return out;
}

// Measures each text at font size 1 and divides the box by the result, which gives the largest
// size that fits; the smallest over all sheets wins. A text of 20 × 3 at size 1 allows 560 / 20 =
// 28 across and 150 / 3 = 50 down, so 28. An empty list gives GUIDE_TEXT_SIZE.
int GuideTextSize(const std::vector<GuideSheet>& sheets) {
  int size = GUIDE_TEXT_SIZE;
  for (const GuideSheet& s : sheets) {
    // Measured as the player will read it: a longer translation sets the size for every page.
    const glm::vec2 unit = sph::Text::EstimateSize(sph::Tr(s.text), 1.0f);
    // A text without extent sets no limit, and the test keeps the division away from zero.
    if (unit.x > 0.0f) size = std::min(size, static_cast<int>(std::floor(GUIDE_TEXT_BOX.x / unit.x)));
    if (unit.y > 0.0f) size = std::min(size, static_cast<int>(std::floor(GUIDE_TEXT_BOX.y / unit.y)));
  }
  // The minimum wins over the fit: a text 28 wide at size 1 would need size 20, but is set in 24
  // and is then wider than the box.
  return std::max(size, GUIDE_TEXT_MIN_SIZE);
}

// The page must have no children yet, so that "view" becomes child 0 and "dots" child 1.
void GuideView(sph::GameObject* page, const std::vector<GuideSheet>& sheets) {
  // One text size on every page: a longer text must not shrink on its own
  // and make its page look set in another type.
  const int textSize = GuideTextSize(sheets);
  sph::GameObject* view = Node("view", page, {0.0f, 80.0f}, {600.0f, 820.0f});
  Picture(view, "panel", PANEL_COLOUR);
  sph::GameObject* content = Node("content", view, {0.0f, 0.0f}, {600.0f, 820.0f});
  for (size_t i = 0; i < sheets.size(); ++i) {
    sph::GameObject* sheet = Node("page" + std::to_string(i), content, {0.0f, 0.0f}, {600.0f, 820.0f});
    sph::GameObject* picture = Node("picture", sheet, {0.0f, 120.0f}, {360.0f, 360.0f});
    // A picture function gets the bare node, without an Image, and the sprite is not read. Without
    // one, the sprite must not be null, as it is turned into a std::string.
    if (sheets[i].picture) sheets[i].picture(picture);
    else Picture(picture, sheets[i].sprite)->raycastTarget = false;
    Label("title", sheet, sheets[i].title, {0.0f, -170.0f}, {540.0f, 90.0f}, 60);
    Label("text", sheet, sheets[i].text, {0.0f, -285.0f}, GUIDE_TEXT_BOX, textSize);
  }
  auto* area = view->AddComponent<sph::ScrollRect>();
  area->content = sph::RectTransformOf(content);
  view->AddComponent<sph::RectMask2D>();  // only the page in view shows

  // The view ends at 80 - 410 = -330 and the dots begin at -360, so the row stays clear of the
  // clipped area.
  sph::GameObject* dots = Node("dots", page, {0.0f, -380.0f}, {300.0f, 40.0f});
  auto* group = dots->AddComponent<sph::ToggleGroup>();
  // One recipe for the first dot below and for the template given to the page view, so that dots
  // made from either look the same.
  const sph::Prefab dot("toggle", "Untagged", sph::Layers::UI, [](sph::GameObject& root) {
    sph::EnsureRectTransform(&root)->SetSizeDelta({34.0f, 34.0f});
    Picture(&root, "guide_dot")->raycastTarget = false;
    sph::GameObject* on = sph::CreateUiObject("on", root.transform());
    sph::EnsureRectTransform(on)->SetSizeDelta({34.0f, 34.0f});
    auto* mark = Picture(on, "guide_dot_on");
    mark->raycastTarget = false;
    auto* toggle = root.AddComponent<sph::Toggle>();
    // The toggle drives the "on" mark, not the root's image, so the plain dot stays visible in
    // both states.
    toggle->graphic = mark;
    toggle->SetIsOnWithoutNotify(false);
  });
  sph::GameObject* first = sph::Instantiate(dot, dots->transform());
  // The recipe knows nothing of the group, so an instance has to be joined to it after it is made.
  first->GetComponent<sph::Toggle>()->SetGroup(group);
  dots->AddComponent<sph::HorizontalLayoutGroup>()->spacing = 24.0f;
  // Added last, when the sheets, the scroll area and the first dot are in place, because the page
  // view looks for its parts in this tree.
  view->AddComponent<PageView>()->toggleTemplate = dot;
}

}  // namespace UiKit
