#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/scene.h"
#include "platform/desktop/file_watcher.h"

namespace desktop {

// `merrivale --watch`: when a layout property list, a sprite sheet or a picture under the
// resources folder changes on disk, the running scene is built again from its factory, in place
// and without the loader. A changed sheet's frames and a changed cached picture's pixels are read
// again first (the layouts are read anew by the build itself). The old scene leaves first, for a
// frame, so what it lets go when it goes (its sheets) is loaded again by the new one. A changed
// file that cannot be read or parsed logs one line and the running scene stays as it is; so does a
// change while no scene of the game runs (the loader, a transition). Drawing thread only.
class HotReload {
public:
    explicit HotReload(const std::string& resourceRoot);

    // Once a frame, before the game's frame: the changes the watcher has been told of.
    void update();
    // A batch of changed files, relative to the resources folder; false when the scene stays.
    bool filesChanged(const std::vector<std::string>& files);

private:
    // Reads a changed file again; false (after one log line) when it cannot be.
    bool reread(const std::string& file);

    FileWatcher watcher_;
    // The running scene's factory, while its blank stand-in runs.
    engine::Scene* (*rebuild_)() = nullptr;
    engine::RefPtr<engine::Scene> blank_;
};

}  // namespace desktop
