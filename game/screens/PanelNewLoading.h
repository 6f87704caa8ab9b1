#pragma once
// The start loading screen's component; it has no behaviour of its own.
#include "platform/Component.h"

class PanelNewLoading : public sph::Component {};
