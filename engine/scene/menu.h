#pragma once

#include <functional>
#include <string>

#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace engine {

// A button: a normal and a pressed picture; the pressed one shows while a touch holds the item,
// and the call-back runs when the touch is released on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* item)>;

    // From two image files, or two sprite frames.
    static MenuItem* createWithImages(const std::string& normalFile, const std::string& selectedFile,
                                      Callback callback);
    static MenuItem* createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                      Callback callback);
    // From two sprites (the pressed one may be the same picture scaled).
    static MenuItem* createWithSprites(Sprite* normal, Sprite* selected, Callback callback);
    // Binds a member of `target` as the call-back. The target is not held: it is the layer that owns
    // the menu, so holding it would keep both alive for ever.
    template <class T>
    static Callback bind(T* target, void (T::*member)(MenuItem*)) {
        return [target, member](MenuItem* item) { (target->*member)(item); };
    }

    void selected();
    void unselected();
    void activate();
    bool isSelected() const { return selected_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selectedImage_; }
    // The item's box in its parent's (the menu's) space.
    Rect rect() const { return boundingBox(); }

private:
    void setImages(Sprite* normal, Sprite* selected);
    Sprite* normal_ = nullptr;         // child
    Sprite* selectedImage_ = nullptr;  // child
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Holds menu items and takes their touches before the scene layers: priority -128, swallowing.
// It claims a touch only when the touch begins on an enabled item of a visible menu whose
// ancestors are all visible, and follows one touch at a time. Placed by its lower-left corner;
// an item at (0, 0) shows its centre at the menu's position.
class Menu : public Layer {
public:
    static Menu* createWithItem(MenuItem* item);
    static constexpr int kPriority = -128;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    int touchPriority() const override { return kPriority; }
    bool swallowsTouches() const override { return true; }

private:
    MenuItem* itemAt(Touch* touch) const;
    bool shownOnScreen() const;
    RefPtr<MenuItem> tracked_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
