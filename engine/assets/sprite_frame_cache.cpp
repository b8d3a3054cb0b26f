/*
 * Turns a frame list into named sprite frames and keeps them for lookup. A load runs in two
 * stages: the list is parsed and its texture obtained, then each entry is checked into a plain
 * record, and the two maps change when no entry has failed. One map holds the frames by name, the
 * other remembers which names each list brought, keyed by resolved path. That second map both
 * stops a repeated load and tells removal what to erase, so the two must be kept in step.
 */
#include "engine/assets/sprite_frame_cache.h"

#include <optional>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/plist.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"

namespace engine {
namespace {

struct FrameRecord {
    std::string name;
    Rect rect;
    bool rotated = false;
    Point offset;
    Size originalSize;
};

// The texture a list names, relative to the list's folder; by convention the list's stem + ".png"
// when the metadata names none.
std::string textureFileFor(const std::string& plist, const PlistValue& metadata) {
    // With no name given, "ui/menu.plist" yields "ui/menu.png"; the stem still carries its folder,
    // so none is added. A named "a.png" in the same list becomes "ui/a.png".
    std::string named = metadata["textureFileName"].text();
    std::size_t slash = plist.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : plist.substr(0, slash + 1);
    if (named.empty()) {
        std::size_t dot = plist.find_last_of('.');
        // A dot before the last slash belongs to a folder: "v1.2/menu" keeps its whole path and
        // gives "v1.2/menu.png".
        std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? plist
                               : plist.substr(0, dot);
        return stem + ".png";
    }
    return named.front() == '/' ? named : folder + named;
}

// The centre offset of a trimmed picture from its rectangle in the untrimmed picture, whose y runs
// downwards, while offsets run upwards.
Point offsetFromColorRect(const Rect& colorRect, Size sourceSize) {
    // A 30x40 rectangle at (10,20) in a 100x100 picture has its centre at (25,40), so the offset
    // is (25-50, 50-40) = (-25,10).
    return {colorRect.midX() - sourceSize.width / 2, sourceSize.height / 2 - colorRect.midY()};
}

// Fills `out` step by step, so after a false return it may be half filled and must not be used.
bool readFrame(const std::string& name, const PlistValue& entry, Size textureSize, FrameRecord& out,
               std::string& error) {
    out.name = name;
    std::optional<Rect> rect = parsePlistRect(entry["frame"].text());
    if (!entry.isDict() || !rect || rect->size.width < 0 || rect->size.height < 0) {
        error = "frame \"" + name + "\" has no valid \"frame\" rectangle";
        return false;
    }
    out.rect = *rect;
    out.rotated = entry["rotated"].boolValue();
    // The rectangle gives the size of the upright picture, while a rotated frame lies on its side
    // in the sheet. A rotated 30x50 frame at x = 100 therefore reaches x = 150, not 130.
    float usedWidth = out.rotated ? rect->size.height : rect->size.width;
    float usedHeight = out.rotated ? rect->size.width : rect->size.height;
    if (rect->minX() < 0 || rect->minY() < 0 || rect->minX() + usedWidth > textureSize.width ||
        rect->minY() + usedHeight > textureSize.height) {
        error = "frame \"" + name + "\" lies outside its texture";
        return false;
    }

    // Must be settled before the offset, which is worked out from it when "sourceColorRect" is
    // used. Without "sourceSize" the frame counts as untrimmed.
    out.originalSize = rect->size;
    if (entry.contains("sourceSize")) {
        std::optional<Size> size = parsePlistSize(entry["sourceSize"].text());
        if (!size) {
            error = "frame \"" + name + "\" has a malformed \"sourceSize\"";
            return false;
        }
        out.originalSize = *size;
    }

    if (entry.contains("offset")) {
        std::optional<Point> offset = parsePlistPoint(entry["offset"].text());
        if (!offset) {
            error = "frame \"" + name + "\" has a malformed \"offset\"";
            return false;
        }
        out.offset = *offset;
    } else if (entry.contains("sourceColorRect")) {
        std::optional<Rect> colorRect = parsePlistRect(entry["sourceColorRect"].text());
        if (!colorRect) {
            error = "frame \"" + name + "\" has a malformed \"sourceColorRect\"";
            return false;
        }
        out.offset = offsetFromColorRect(*colorRect, out.originalSize);
    }
    return true;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    // Never deleted, so no destructor runs at exit while other code might still use the cache.
    static SpriteFrameCache* instance = new SpriteFrameCache;
    return *instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string listPath = FileUtils::shared().fullPathForFilename(plist);
    if (loadedLists_.count(listPath)) return true;

    PlistValue root = readPlistFile(plist);
    if (root.isNone()) return false;
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        log("frame list %s has no \"frames\" dictionary", plist.c_str());
        return false;
    }
    Texture* texture = TextureCache::shared().addImage(textureFileFor(plist, root["metadata"]));
    if (!texture) return false;

    // Every entry is read before the maps are touched, so a bad entry late in the list leaves no
    // earlier frames behind.
    std::vector<FrameRecord> records(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PlistValue::Entry& entry = frames.entries()[i];
        std::string error;
        if (!readFrame(entry.first, entry.second, texture->contentSize(), records[i], error)) {
            log("frame list %s: %s", plist.c_str(), error.c_str());
            return false;
        }
    }

    // Creates the list's entry even when it has no frames, so an empty list also counts as loaded.
    std::vector<std::string>& names = loadedLists_[listPath];
    for (FrameRecord& record : records) {
        frames_[record.name] = RefPtr<SpriteFrame>::adopt(new SpriteFrame(
            texture, record.rect, record.rotated, record.offset, record.originalSize, record.name));
        names.push_back(record.name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto loaded = loadedLists_.find(FileUtils::shared().fullPathForFilename(plist));
    if (loaded == loadedLists_.end()) return;
    for (const std::string& name : loaded->second) frames_.erase(name);
    loadedLists_.erase(loaded);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame is ignored. No list records this name, so the frame stays until a list with the
    // same name is removed, the name is replaced or the cache is reset.
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found != frames_.end()) return found->second.get();
    reportMissingAsset("frame", name);
    return nullptr;
}

void SpriteFrameCache::reset() {
    // Both maps go together: a list still marked as loaded would make the next load return true
    // without bringing its frames back.
    frames_.clear();
    loadedLists_.clear();
}

}  // namespace engine
