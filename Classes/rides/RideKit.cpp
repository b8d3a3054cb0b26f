#include "rides/RideKit.h"

#include "shell/PersonalApi.h"

using namespace engine;

namespace RideKit {

Animate* animateOnce(int count, const char* stem, int width, float delay) {
    return PersonalApi::animate(PersonalApi::getArrayOfFrames(count, stem, width), delay);
}

Menu* addBackButton(Node* parent, MenuItem::Callback callback) {
    MenuItem* item =
        MenuItem::createWithImages("public/UnitBtnBegin.png", "public/UnitBtnEnd.png", std::move(callback));
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(64, 719);
    parent->addChild(menu, 100);
    return menu;
}

}  // namespace RideKit
