#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/GameLayer.h"

class PlayAreaView;

// Where things are on screen, read from the running scene without touching it. Points and boxes
// are in the scene's world, the design units the GL view converts to window pixels

// A point given in the node's own space (a layer's point, say)
engine::Vec2 worldPoint(const engine::Node* space, engine::Vec2 point);
// Where the node's bounding box lies, corner to corner through its parent
engine::Rect worldBox(const engine::Node* node);
engine::Vec2 worldCentre(const engine::Node* node);

// True where the play scene's settings buttons take a touch: anywhere in their boxes, and a
// touch there opens the panel over the level
bool onSettingsButtons(const PlayAreaView& play, engine::Vec2 worldPoint);

// A short name of the screen the scene shows, for file names: "menu", "play-B"
std::string screenName(const engine::Scene* scene);
