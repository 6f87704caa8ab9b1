/*
 * Maps each cause to a string literal, so the returned view stays valid for the whole run; a value
 * outside the enum gives an empty view.
 */
#include "screens/FailCause.h"

std::string_view FailCauseName(FailCause cause) {
  switch (cause) {
    case FailCause::SAW: return "saw";
    case FailCause::STONE: return "stone";
    case FailCause::WATER: return "water";
    case FailCause::RED_WALL: return "red_wall";
    case FailCause::VALUE_LOST: return "value_lost";
  }
  return "";
}
