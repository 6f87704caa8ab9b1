/*
 * Lays the content's children out side by side and slides the content so that `selectPage` fills
 * the viewport. A page turn, by drag or by MoveLeft and MoveRight, changes `selectPage`, then
 * Compute derives the target position and Update moves the content toward it frame by frame. Awake
 * must find the scroll area first; the layout itself waits for Update, which runs it when the
 * number of children differs from `totalPage`.
 */
#include "screens/PageView.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

void PageView::Awake() {
  Instance = this;
  sph::ScrollRect* area = gameObject()->GetComponent<sph::ScrollRect>();
  // Without an enabled scroll area `scrollArea` stays empty and the component switches itself off,
  // so Update has nothing to drive.
  if (!area || !area->enabled()) {
    sph::Log::Warning("PageView: " + gameObject()->name() + " has no enabled scroll area");
    SetEnabled(false);
    return;
  }
  scrollArea = area;
  area->movementType = sph::ScrollRect::MovementType::CLAMPED;
  area->inertia = false;  // the view does the sliding
  area->vertical = false;
  area->horizontal = _interactable;
  if (sph::RectTransform* content = area->content.Get()) {
    // One row from the left edge, as high as the view.
    content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    // With anchors and pivot on the left edge, x = 0 shows page 1, and each further page needs the
    // content one width further left.
    content->SetPivot({0.0f, 0.5f});
  }
}

void PageView::SetInteractable(bool on) {
  // Kept even when there is no scroll area yet; Awake then applies the stored flag.
  _interactable = on;
  if (sph::ScrollRect* area = scrollArea.Get()) area->horizontal = on;
}

// Null until Awake has found a scroll area, or when that area has no content; LayOut and Update
// stop on null.
sph::Transform* PageView::Content() const {
  sph::ScrollRect* area = scrollArea.Get();
  return area && area->content ? area->content->transform() : nullptr;
}

float PageView::ContentPosition() const {
  sph::ScrollRect* area = scrollArea.Get();
  return area && area->content ? area->content->anchoredPosition().x : 0.0f;
}

// Fits the pages to the viewport, rebuilds the toggle list and ends in Compute, so that the target
// position matches the new width and page count.
void PageView::LayOut() {
  sph::ScrollRect* area = scrollArea.Get();
  sph::Transform* content = Content();
  if (!area || !content) return;
  sph::RectTransform* view = area->viewport ? area->viewport.Get() : sph::RectTransformOf(gameObject());
  rectSize = view ? view->size() : glm::vec2(0.0f);
  const int pages = content->ChildCount();
  if (rectSize.x != 0.0f && rectSize.y != 0.0f) {
    for (int i = 0; i < pages; ++i) {
      sph::GameObject* page = content->GetChild(i)->gameObject();
      page->SetActive(true);
      sph::RectTransform* rt = sph::EnsureRectTransform(page);
      rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
      rt->SetPivot({0.0f, 0.5f});
      rt->SetSizeDelta(rectSize);
      // With a width of 1000 the child at index 2 starts at x = 2000, and moving the content to
      // -2000 brings it into view.
      rt->SetAnchoredPosition({rectSize.x * static_cast<float>(i), 0.0f});
    }
    // The height delta is 0 because the content's anchors already stretch it over the full height.
    area->content->SetSizeDelta({rectSize.x * static_cast<float>(pages), 0.0f});
  }
  totalPage = pages;

  // The indicator: the first toggle group among the children of the view's
  // parent's second child.
  toggleList.clear();
  sph::Transform* parent = transform()->Parent();
  if (parent && parent->ChildCount() > 1) {
    sph::GameObject* holder = parent->GetChild(1)->gameObject();
    toggleGroup = holder->GetComponentInChildren<sph::ToggleGroup>(true);
  }
  if (sph::ToggleGroup* group = toggleGroup.Get()) {
    sph::Transform* row = group->transform();
    sph::Transform* first = nullptr;
    for (sph::Transform* c : row->Children())
      if (c->gameObject()->GetComponent<sph::Toggle>()) {
        first = c;
        break;
      }
    if (first) {
      toggleList.emplace_back(first->gameObject());
      // The first toggle stands for page 1, so one copy fewer than the pages is made: 4 pages give
      // toggle_0 to toggle_2 for pages 2 to 4. Page p is then found at toggleList[p - 1].
      for (int i = 0; i < totalPage - 1; ++i) {
        if (!toggleTemplate) break;
        sph::GameObject* copy = sph::Instantiate(toggleTemplate, row);
        copy->SetName("toggle_" + std::to_string(i));
        if (auto* t = copy->GetComponent<sph::Toggle>()) t->SetGroup(group);
        toggleList.emplace_back(copy);
      }
      if (auto* t = first->gameObject()->GetComponent<sph::Toggle>()) t->SetIsOn(true);
    }
  }
  Compute();
}

void PageView::Compute() {
  if (rectSize.x == 0.0f || rectSize.y == 0.0f) return;
  // Brings a page number that ran past either end back into 1 to totalPage; 0 means that there are
  // no pages.
  selectPage = totalPage > 0 ? std::clamp(selectPage, 1, totalPage) : 0;
  // The position is zero or negative: with a width of 1000, page 1 gives 0 and page 3 gives 1000 *
  // (1 - 3) = -2000.
  targetHorizontalPosition = rectSize.x * static_cast<float>(1 - selectPage);
}

void PageView::UpdateIndicator() {
  // Clears every toggle before setting the current one. The change goes without notification, so
  // moving the marker does not run the toggles' own listeners.
  for (auto& t : toggleList)
    if (t)
      if (auto* toggle = t->GetComponent<sph::Toggle>()) toggle->SetIsOnWithoutNotify(false);
  if (selectPage >= 1 && selectPage <= static_cast<int>(toggleList.size()))
    if (sph::GameObject* t = toggleList[static_cast<size_t>(selectPage - 1)].Get())
      if (auto* toggle = t->GetComponent<sph::Toggle>()) toggle->SetIsOnWithoutNotify(true);
}

void PageView::Update() {
  sph::Transform* content = Content();
  if (!content) return;
  // `totalPage` starts at 0, so the first children also lead to a layout here.
  if (content->ChildCount() != totalPage) LayOut();
  // During a drag the scroll area moves the content, and sliding it here as well would pull
  // against the finger.
  if (isDrag || totalPage == 0) return;
  sph::RectTransform* rt = scrollArea->content.Get();
  const float x = rt->anchoredPosition().x;
  // Covers a share of the remaining distance: at 0.02 s and speed 5 it is a tenth. The cap at 1
  // makes a frame longer than 0.2 s land on the target instead of passing it.
  const float k = std::min(1.0f, sph::Time::deltaTime() * smooting);
  rt->SetAnchoredPosition({x + (targetHorizontalPosition - x) * k, 0.0f});
}

void PageView::MoveLeft(bool loop) {
  selectPage += 1;
  if (loop && selectPage > totalPage) selectPage = 1;
  UpdateIndicator();
  Compute();
}

void PageView::MoveRight(bool loop) {
  selectPage -= 1;
  if (selectPage < 0 && loop) selectPage = totalPage;
  UpdateIndicator();
  Compute();
}

void PageView::OnBeginDrag(sph::PointerEventData&) {
  isTouch = true;
  isDrag = true;
}

void PageView::OnEndDrag(sph::PointerEventData&) {
  isDrag = false;
  if (rectSize.x == 0.0f || rectSize.y == 0.0f) return;
  const float d = targetHorizontalPosition - ContentPosition();
  if (std::abs(d) <= limit * rectSize.x) return;
  // A negative distance means the content was dragged right, toward the previous page. With width
  // 1000 on page 2 the target is -1000; letting go at -1350 gives d = 350, above the limit of 300,
  // so page 3 is next.
  const int next = d < 0.0f ? selectPage - 1 : selectPage + 1;
  if (next >= 1 && next <= totalPage) {
    selectPage = next;
    UpdateIndicator();
  }
  Compute();
}
