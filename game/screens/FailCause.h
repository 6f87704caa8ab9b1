#pragma once
// What ended a run, as the fail dialogs picture it: a saw took the ball's
// last value (the runner), a rolling stone, water, a red wall, or an
// obstacle took the last value of a 2 ball (the follow and second scenes'
// spikes).
#include <cstddef>
#include <string_view>

enum class FailCause { SAW, STONE, WATER, RED_WALL, VALUE_LOST };
inline constexpr size_t FAIL_CAUSE_COUNT = 5;

// "saw", "stone", "water", "red_wall", "value_lost".
std::string_view FailCauseName(FailCause cause);
