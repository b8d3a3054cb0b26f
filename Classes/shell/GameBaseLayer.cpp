/*
 * The default step leaves the caller's list as it is.
 */
#include "shell/GameBaseLayer.h"

void GameBaseLayer::addReward(std::vector<std::string>&) {}
