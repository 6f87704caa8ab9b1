#pragma once
// Small builders for the scenes' interface trees on the 720 × 1280 reference
// canvas: positions are offsets of a node's centre from its parent's centre
// unless anchored otherwise, sizes in canvas units.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/YesNoDialog.h"

namespace sph {
class GameObject;
class Image;
class Text;
}  // namespace sph

namespace UiKit {

inline constexpr glm::vec4 DIM{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 PANEL_COLOUR{0.16f, 0.18f, 0.3f, 0.95f};
inline constexpr glm::vec4 BUTTON_COLOUR{0.98f, 0.72f, 0.16f, 1.0f};
inline constexpr glm::vec4 CLEAR{1.0f, 1.0f, 1.0f, 0.0f};

sph::GameObject* Node(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size);
// A node stretched over its whole parent.
sph::GameObject* Cover(const std::string& name, sph::GameObject* parent);
sph::Image* Picture(sph::GameObject* o, const std::string& sprite, glm::vec4 colour = glm::vec4(1.0f));
sph::Text* Label(const std::string& name, sph::GameObject* parent, const std::string& text, glm::vec2 pos,
                 glm::vec2 size, int fontSize = 40);
sph::GameObject* MakeButton(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                            const std::string& caption = "", const std::string& sprite = "button");
void OnClick(sph::GameObject* button, std::function<void()> action);
// A full-canvas page, hidden at once so no component of it wakes before its
// children and fields are in place.
sph::GameObject* Page(const std::string& name, sph::GameObject* canvas, glm::vec4 backdrop = DIM);
// A settings panel's language row at height `y` of `parent`: the caption
// "Language" on the left, the switch naming the choice on the right (a
// LanguageSwitch; each tap moves it on). Returns the switch's button.
sph::GameObject* LanguageRow(sph::GameObject* parent, float y);
// The same switch as a round button of `size`, labelled with the language's code.
sph::GameObject* LanguageButton(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                                const std::string& sprite);

// The centred backdrop of a popup, drawn under its controls; returns `page`,
// so the controls are the page's own children.
sph::GameObject* Body(sph::GameObject* page, glm::vec2 size);

// The box of a result page, as the result pages find their parts by
// position: the page's child 0 holds the head (0/0, a banner with `title`)
// and the body; in the body's box (0/1/0): a light (0), the score group (1:
// a coin icon, three spare labels and the gold label "goldTxt" as its child
// 4), a tip (2), a divider (3), a gift (4) and the reward button (5), whose
// child 1 holds the amount label as its child 2.
struct ResultLayout {
  sph::GameObject* head = nullptr;
  sph::GameObject* score = nullptr;
  sph::Text* gold = nullptr;
  sph::GameObject* reward = nullptr;
};
ResultLayout ResultBox(sph::GameObject* page, const std::string& title, int titleSize);

// A guide's pages on a page view, as the page view finds its parts: `page`'s
// child 0 is the view (a clipped scroll area whose content holds one sheet
// per entry: a picture, a title and a text), child 1 the row of page dots.
struct GuideSheet {
  const char* sprite;
  const char* title;
  const char* text;
  // Fills the sheet's picture node instead of the sprite, when given.
  std::function<void(sph::GameObject*)> picture = nullptr;
};
void GuideView(sph::GameObject* page, const std::vector<GuideSheet>& sheets);
// Every sheet's text is set in one size: the largest, up to GUIDE_TEXT_SIZE,
// at which each of them fits GUIDE_TEXT_BOX (canvas units), never below
// GUIDE_TEXT_MIN_SIZE. Texts break their lines at '\n'.
inline constexpr int GUIDE_TEXT_SIZE = 36;
inline constexpr int GUIDE_TEXT_MIN_SIZE = 24;
inline constexpr glm::vec2 GUIDE_TEXT_BOX{560.0f, 150.0f};
int GuideTextSize(const std::vector<GuideSheet>& sheets);

// A yes/no dialog laid out for D (a YesNoDialog); its buttons call the
// dialog's YesBtn() and NoBtn().
template <class D>
sph::GameObject* Dialog(const std::string& name, sph::GameObject* canvas) {
  sph::GameObject* page = Page(name, canvas);
  sph::GameObject* body = Body(page, {600.0f, 460.0f});
  sph::Text* title = Label("title", body, "", {0.0f, 160.0f}, {540.0f, 80.0f}, 52);
  sph::Text* content = Label("content", body, "", {0.0f, 30.0f}, {540.0f, 150.0f}, 38);
  content->resizeTextForBestFit = true;
  sph::GameObject* yes = MakeButton("yesBtn", body, {-130.0f, -150.0f}, {220.0f, 90.0f}, N_("Yes"));
  sph::GameObject* no = MakeButton("noBtn", body, {130.0f, -150.0f}, {220.0f, 90.0f}, N_("No"));
  auto* dialog = page->AddComponent<D>();
  dialog->yesBtn = yes;
  dialog->noBtn = no;
  dialog->title = title;
  dialog->content = content;
  if constexpr (std::is_base_of_v<ClosableDialog, D>) {
    sph::GameObject* close = MakeButton("canCloseBtn", body, {260.0f, 190.0f}, {70.0f, 70.0f}, N_("X"), "close");
    close->SetActive(false);
    dialog->canCloseBtn = close;
  }
  sph::Ref<D> d(dialog);
  OnClick(yes, [d] {
    if (d) d->YesBtn();
  });
  OnClick(no, [d] {
    if (d) d->NoBtn();
  });
  return page;
}

}  // namespace UiKit
