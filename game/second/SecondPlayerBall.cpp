/*
 * Logs what the ball's trigger touches, for development; game state is untouched.
 */
#include "second/SecondPlayerBall.h"

#include "core/DevLog.h"
#include "platform/GameObject.h"

void SecondPlayerBall::OnTriggerEnter(sph::GameObject& other) {
  DevLog::LogInfoDev("SecondPlayerBall hit: {0} ({1})", {other.name(), other.tag()});
}
