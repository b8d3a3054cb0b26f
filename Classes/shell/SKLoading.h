#pragma once

#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "shell/SceneValue.h"

// The loading screen: builds the scene asked for by number, preloads its big images one per
// 0.1 s tick while "Loading . . ." animates, and fades over to it once every image is reported.
class SKLoading : public engine::Layer {
public:
    static engine::Scene* scene(SCENE_VALUE value);
    // Whether this build has the scene for the value (the loader shows nothing else for one it lacks).
    static bool canBuild(SCENE_VALUE value);
    // Replaces the running scene, without a transition, with the loader for the value. When this
    // build lacks the value's scene it logs one line and the running scene stays; answers whether
    // it replaced.
    static bool replaceRunningScene(SCENE_VALUE value);

    explicit SKLoading(SCENE_VALUE value);
    ~SKLoading() override;
    void onEnter() override;

    // One request per tick until every file has been asked for.
    void loadStep(float dt);
    // A preloaded image is in; the last one starts the fade.
    void loadingCallBack(engine::Texture* texture);
    // The label's dots.
    void changloading(float dt);

    SCENE_VALUE sceneValue() const { return value_; }
    // How many of the files have been asked for, and how many reported in.
    std::size_t requestedCount() const { return nextIndex_; }
    std::size_t loadedCount() const { return loadedCount_; }
    engine::Scene* targetScene() const { return target_.get(); }

private:
    std::vector<std::string> fileList_;
    std::size_t nextIndex_ = 0;
    std::size_t fileCount_ = 0;
    std::size_t loadedCount_ = 0;
    engine::RefPtr<engine::Scene> target_;
    int dotStep_ = 0;
    SCENE_VALUE value_;
};
