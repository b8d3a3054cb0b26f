#include "shell/GameBaseLayer.h"

void GameBaseLayer::addReward(const std::vector<engine::RefPtr<engine::Ref>>&) {}
