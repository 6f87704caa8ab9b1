/*
 * Keeps one instance across scenes; a repeated Awake spares the keeper.
 */
#include "second/SecondHelper.h"

#include "platform/Engine.h"

void SecondHelper::Awake() {
  if (Instance && Instance.Get() != this) {
    sph::Destroy(gameObject());
    return;
  }
  Instance = this;
  sph::DontDestroyOnLoad(gameObject());
}
