#pragma once
// Marks a block of the course; no behaviour of its own.
#include "platform/Component.h"

class Block : public sph::Component {};
