#pragma once

#include <string>

#include "engine/base/ref.h"

// One recommendation: the app's download address, its name and its package name, each empty until
// set. Made through engine::make, so it lives to the end of the frame unless retained.
class ADS : public engine::Ref {
public:
    const std::string& getAction() const { return action_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getSubTitle() const { return subtitle_; }
    void setAction(std::string action) { action_ = std::move(action); }
    void setTitle(std::string title) { title_ = std::move(title); }
    void setSubTitle(std::string subtitle) { subtitle_ = std::move(subtitle); }

private:
    std::string action_;
    std::string title_;
    std::string subtitle_;
};
