#pragma once

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

// The movie bridge: holds the home scene made at launch while the host plays the intro video,
// and runs it as the first scene when the video has ended. At most one exists.
class ANDROIDPlayMovie {
public:
    // The pending bridge, or null.
    static ANDROIDPlayMovie* sharePlayer();
    // Makes the bridge holding `scene` (retained once until the video ends).
    static ANDROIDPlayMovie* create(engine::Scene* scene);
    // Drops a pending bridge and its scene (a run that ends before its video does), so that the
    // scene's destructor, which lets go of its sheets, runs now and not in the middle of the next run.
    static void discardPending();

    // Asks the host to play the intro video ("sendMSG_PlayVedio").
    void PlayVideo();
    // Runs the held scene as the first scene, lets it go and discards the bridge.
    void moviePlayEnd();

private:
    explicit ANDROIDPlayMovie(engine::Scene* scene);
    engine::RefPtr<engine::Scene> scene_;
};
