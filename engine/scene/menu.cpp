/*
 * Builds buttons from two sprites and lets a menu drive them from a touch. The menu looks up the
 * item under the touch, shows it pressed, follows the finger from item to item, and activates the
 * item held at release. While a touch is followed, tracking_ is true and tracked_ is the pressed
 * item, or null when the finger is off the items.
 */
#include "engine/scene/menu.h"

namespace engine {

MenuItem* MenuItem::createWithImages(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return createWithSprites(Sprite::createWithFile(normalFile), Sprite::createWithFile(selectedFile),
                             std::move(callback));
}

MenuItem* MenuItem::createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                     Callback callback) {
    return createWithSprites(Sprite::createWithFrameName(normalFrame),
                             Sprite::createWithFrameName(selectedFrame), std::move(callback));
}

MenuItem* MenuItem::createWithSprites(Sprite* normal, Sprite* selected, Callback callback) {
    MenuItem* item = make<MenuItem>();
    item->setAnchorPoint({0.5f, 0.5f});
    item->callback_ = std::move(callback);
    item->setImages(normal, selected);
    return item;
}

// The item takes its size from the normal picture, and both pictures are centred in it: with a
// normal picture of 100 x 40 both sit at (50, 20), whatever the pressed one's size.
void MenuItem::setImages(Sprite* normal, Sprite* selected) {
    normal_ = normal;
    selectedImage_ = selected;
    if (normal_) {
        setContentSize(normal_->contentSize());
        // The pictures fill the item: their centres at the item's centre.
        Size size = contentSize();
        normal_->setPosition(size.width / 2, size.height / 2);
        addChild(normal_);
    }
    if (selectedImage_) {
        Size size = contentSize();
        selectedImage_->setPosition(size.width / 2, size.height / 2);
        selectedImage_->setVisible(false);
        addChild(selectedImage_);
    }
}

void MenuItem::selected() {
    selected_ = true;
    // Without a pressed picture the normal one stays visible, so the button does not vanish under
    // the finger.
    if (selectedImage_) {
        if (normal_) normal_->setVisible(false);
        selectedImage_->setVisible(true);
    }
}

void MenuItem::unselected() {
    selected_ = false;
    if (normal_) normal_->setVisible(true);
    if (selectedImage_) selectedImage_->setVisible(false);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the call-back may remove the menu
    Callback callback = callback_;
    callback(this);
}

Menu* Menu::createWithItem(MenuItem* item) {
    Menu* menu = make<Menu>();
    menu->setTouchEnabled(true);
    if (item) menu->addChild(item);
    return menu;
}

// A node's own flag says nothing about its ancestors, so the whole chain up to the root is
// checked.
bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Touch* touch) const {
    // Item boxes are in the menu's space, so the touch is brought there before comparing.
    Point local = convertToNodeSpace(touch->location());
    // Runs from the last child to the first, so where items overlap the one later in the list
    // wins.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second touch is refused while one is followed, so it cannot take over the pressed item.
    if (tracking_ || !enabled_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch);
    if (!item) return false;
    tracked_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

// Sliding off the items leaves tracked_ null but tracking_ true, so the same touch can slide back,
// or onto another item, and press it.
void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemAt(touch);
    if (item == tracked_.get()) return;
    if (tracked_) tracked_->unselected();
    tracked_ = item;
    if (tracked_) tracked_->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) return;
    // The state is cleared before the call-back runs, since that may remove this menu; the local
    // reference keeps the item alive meanwhile.
    tracking_ = false;
    RefPtr<MenuItem> item = tracked_;
    tracked_.reset();
    if (!item) return;
    item->unselected();
    // Looked up again because the touch may end away from its last reported position; releasing
    // off the item only restores its picture.
    if (itemAt(touch) == item.get()) item->activate();
}

void Menu::touchCancelled(Touch*) {
    if (tracked_) tracked_->unselected();
    tracked_.reset();
    tracking_ = false;
}

// A touch cut short by leaving must not leave tracking_ set, or touchBegan would refuse every
// touch after the menu enters again.
void Menu::onExit() {
    tracked_.reset();
    tracking_ = false;
    Layer::onExit();
}

}  // namespace engine
