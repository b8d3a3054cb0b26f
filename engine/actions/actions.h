#pragma once

// Every action the engine offers, for game code.
#include "engine/actions/action.h"
#include "engine/actions/animation.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/ease_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
