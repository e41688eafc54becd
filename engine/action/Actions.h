#pragma once

// Every action and easing, for code that builds animations
#include "engine/action/Action.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionFade.h"
#include "engine/action/ActionMove.h"
#include "engine/action/ActionRotate.h"
#include "engine/action/ActionScale.h"
#include "engine/action/DelayTime.h"
#include "engine/action/InstantActions.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
