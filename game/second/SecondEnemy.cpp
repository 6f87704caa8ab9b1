/*
 * Puts a SecondEnemy, not the base class, on the given ball.
 */
#include "second/SecondEnemy.h"

#include "platform/GameObject.h"

void SecondEnemy::AddSelfTo(sph::GameObject& up) const { up.AddComponent<SecondEnemy>(); }
