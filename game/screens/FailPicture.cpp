/*
 * Shows one picture out of a set and shifts the dialog's text beside it, at once on an active
 * dialog or from OnEnable on one still closed. The pending cause carries the request across that
 * gap. OnDisable drops it and puts the text back, so the shared page starts plain next time.
 */
#include "screens/FailPicture.h"

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void FailPicture::Show(sph::GameObject* dialog, FailCause cause) {
  FailPicture* picture = dialog ? dialog->GetComponent<FailPicture>() : nullptr;
  if (!picture) return;
  picture->pending_ = cause;
  if (dialog->activeInHierarchy()) picture->Apply(cause);
}

void FailPicture::OnEnable() {
  if (pending_) Apply(*pending_);
}

void FailPicture::OnDisable() {
  pending_.reset();
  Clear();
}

void FailPicture::Apply(FailCause cause) {
  pending_.reset();
  // The enum value is the index: WATER is 2, so pictures[2] is shown and the other four are
  // hidden.
  for (size_t i = 0; i < pictures.size(); ++i)
    if (sph::GameObject* p = pictures[i].Get()) p->SetActive(i == static_cast<size_t>(cause));
  if (sph::RectTransform* rt = content ? sph::RectTransformOf(content->gameObject()) : nullptr) {
    // The text's own place is saved only once; a second Apply with no Clear between would
    // otherwise save the shifted place as the original.
    if (!haveTextPlace_) {
      textPosition_ = rt->anchoredPosition();
      textSize_ = rt->sizeDelta();
      haveTextPlace_ = true;
    }
    rt->SetAnchoredPosition(textBesidePosition);
    rt->SetSizeDelta(textBesideSize);
  }
  shown_ = cause;
}

void FailPicture::Clear() {
  for (const auto& p : pictures)
    if (p) p->SetActive(false);
  if (sph::RectTransform* rt = content ? sph::RectTransformOf(content->gameObject()) : nullptr; rt && haveTextPlace_) {
    rt->SetAnchoredPosition(textPosition_);
    rt->SetSizeDelta(textSize_);
  }
  shown_.reset();
}
