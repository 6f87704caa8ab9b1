#pragma once
// The guide's screen component; it has no behaviour of its own.
#include "platform/Component.h"

class PanelGuide : public sph::Component {};
