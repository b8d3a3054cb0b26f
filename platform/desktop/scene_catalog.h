#pragma once

#include <string>

#include "engine/scene/scene.h"
#include "platform/desktop/session.h"

namespace desktop {

// A scene the game reaches directly, without the loader: its name in scripts (`open-scene win`),
// how the tools label it, the class of its layer and how it is built.
struct DirectScene {
    const char* scriptName;
    const char* label;
    const char* className;
    engine::Scene* (*build)();
};

// Every directly reached scene, home first.
extern const DirectScene kDirectScenes[];
extern const int kDirectSceneCount;

// The directly reached scene with that script name, or null.
const DirectScene* findDirectScene(const std::string& scriptName);

// The script names, comma-separated: "home, map, ...".
std::string directSceneNames();

// Plays frames while a loader or the fade after it runs, at most 10 s of game time: afterwards the
// scene it built is the running one.
void playUntilLoaded(Session& session);

}  // namespace desktop
