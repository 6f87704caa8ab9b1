#pragma once
// Marks the finish area of a course; no behaviour of its own.
#include "platform/Component.h"

class Finish : public sph::Component {};
