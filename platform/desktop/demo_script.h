#pragma once

namespace desktop {

// The run script `merrivale` plays when it is given none: a tour of the scenes, with a screenshot
// and a dump at each.
extern const char* const kDemoScript;

}  // namespace desktop
