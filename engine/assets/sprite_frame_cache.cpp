/*
 * Turns a sprite sheet's property list into named frames that share one texture. The list's format
 * number picks the keys to read, and the texture is fetched before the frames because each
 * rectangle is checked against its size. Entries are first parsed into plain records, and the maps
 * change only when all of them have passed, so a bad entry leaves no half-loaded list behind. One
 * map holds the frames by name; the other remembers which names each list brought, so they can be
 * removed together and a second load can be skipped.
 */
#include "engine/assets/sprite_frame_cache.h"

#include <cmath>
#include <optional>

#include "engine/assets/file_utils.h"
#include "engine/assets/missing_asset.h"
#include "engine/assets/plist.h"
#include "engine/assets/texture_cache.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// One parsed entry, kept apart from the cache until the whole list has proved readable. The
// defaults stand for what an entry may leave out.
struct FrameRecord {
    std::string name;
    Rect rect;
    bool rotated = false;
    Point offset;
    Size originalSize;
    std::vector<std::string> aliases;
    bool polygon = false;  // the entry carries a polygon mesh, which is not drawn
};

// The texture a list names (its "realTextureFileName" first, then its "textureFileName"), relative
// to the list's folder; by convention the list's stem + ".png" when the metadata names none.
std::string textureFileFor(const std::string& plist, const PlistValue& metadata) {
    // Each choice is taken only when the one before it gave empty text.
    std::string named = metadata["realTextureFileName"].text();
    if (named.empty()) named = metadata["textureFileName"].text();
    std::size_t slash = plist.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : plist.substr(0, slash + 1);
    if (named.empty()) {
        std::size_t dot = plist.find_last_of('.');
        // A dot counts as the start of an extension only after the last slash: "sheets.v2/hero"
        // has its dot at 6 and its slash at 9, so the whole path is the stem and the result is
        // "sheets.v2/hero.png".
        std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? plist
                               : plist.substr(0, dot);
        // The stem still carries the list's folder, so the folder must not be put in front again.
        return stem + ".png";
    }
    // A name starting with a slash is used as it is; otherwise "ui/hero.plist" naming "a.png"
    // gives "ui/a.png".
    return named.front() == '/' ? named : folder + named;
}

// The centre offset of a trimmed picture from its rectangle in the untrimmed picture, whose y runs
// downwards, while offsets run upwards.
Point offsetFromColorRect(const Rect& colorRect, Size sourceSize) {
    // For a 100 by 80 picture trimmed to a 40 by 20 rectangle at (10, 20), the middle is (30, 30)
    // and the offset is (30 - 50, 40 - 30) = (-20, 10): left of the centre and above it.
    return {colorRect.midX() - sourceSize.width / 2, sourceSize.height / 2 - colorRect.midY()};
}

// Format 0: plain numbers. "x", "y", "width", "height" place the frame (never rotated),
// "offsetX", "offsetY" give its offset and "originalWidth", "originalHeight" the untrimmed size (old
// tools wrote them negative; their magnitude counts).
bool readFormat0(const PlistValue& entry, FrameRecord& out, std::string& error) {
    // Only the four placing numbers are required; the offset and the untrimmed size are read
    // without a check.
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!entry[key].isText() || entry[key].text().empty()) {
            error = std::string("has no \"") + key + "\"";
            return false;
        }
    }
    out.rect = Rect(entry["x"].floatValue(), entry["y"].floatValue(), entry["width"].floatValue(),
                    entry["height"].floatValue());
    out.offset = {entry["offsetX"].floatValue(), entry["offsetY"].floatValue()};
    Size original(std::fabs(entry["originalWidth"].floatValue()),
                  std::fabs(entry["originalHeight"].floatValue()));
    // Both sides must be non-zero to count. With -64 and 0 the magnitudes are 64 and 0, so the
    // frame's own size is used instead.
    out.originalSize = original.width > 0 && original.height > 0 ? original : out.rect.size;
    return true;
}

// Formats 1 to 3 keep the same numbers as "{..}" texts under their own keys.
struct FrameKeys {
    const char* rect;
    const char* offset;
    const char* sourceSize;
    const char* rotated;     // none in format 1
    const char* spriteSize;  // the trimmed size, format 3 only
};
// A null key marks a value that the format does not have, and the reader skips it.
constexpr FrameKeys kFormat1Keys{"frame", "offset", "sourceSize", nullptr, nullptr};
constexpr FrameKeys kFormat2Keys{"frame", "offset", "sourceSize", "rotated", nullptr};
constexpr FrameKeys kFormat3Keys{"textureRect", "spriteOffset", "spriteSourceSize", "textureRotated",
                                 "spriteSize"};

// Parses an optional "{..}" text of an entry into `out`; false (with the reason) when present and
// malformed.
template <typename T>
bool readOptional(const PlistValue& entry, const char* key, std::optional<T> (*parse)(const std::string&),
                  T& out, std::string& error) {
    // An absent key is a success that leaves `out` untouched, so callers put the fallback value
    // there beforehand.
    if (!key || !entry.contains(key)) return true;
    std::optional<T> parsed = parse(entry[key].text());
    if (!parsed) {
        error = std::string("has a malformed \"") + key + "\"";
        return false;
    }
    out = *parsed;
    return true;
}

// Reads formats 1 to 3. The order matters, as each value is the fallback or the basis of a later
// one: the rectangle, its trimmed size, the untrimmed size, then the offset.
bool readKeyedFrame(const PlistValue& entry, const FrameKeys& keys, FrameRecord& out, std::string& error) {
    std::optional<Rect> rect = parsePlistRect(entry[keys.rect].text());
    if (!rect) {
        error = std::string("has no valid \"") + keys.rect + "\" rectangle";
        return false;
    }
    out.rect = *rect;
    // Format 3's separate size replaces the one in the rectangle. This has to come before the
    // untrimmed size takes its fallback from it.
    if (!readOptional(entry, keys.spriteSize, parsePlistSize, out.rect.size, error)) return false;
    // The null test comes first because format 1 has no key to look up.
    out.rotated = keys.rotated && entry[keys.rotated].boolValue();
    out.originalSize = out.rect.size;
    if (!readOptional(entry, keys.sourceSize, parsePlistSize, out.originalSize, error) ||
        !readOptional(entry, keys.offset, parsePlistPoint, out.offset, error))
        return false;
    // An explicit offset wins over the colour rectangle, which needs the untrimmed size read just
    // above to find the centre.
    if (!entry.contains(keys.offset) && entry.contains("sourceColorRect")) {
        Rect colorRect;
        if (!readOptional(entry, "sourceColorRect", parsePlistRect, colorRect, error)) return false;
        out.offset = offsetFromColorRect(colorRect, out.originalSize);
    }
    return true;
}

// Format 3's other names for a frame: an array of texts.
bool readAliases(const PlistValue& entry, FrameRecord& out, std::string& error) {
    if (!entry.contains("aliases")) return true;
    const PlistValue& aliases = entry["aliases"];
    if (!aliases.isArray()) {
        error = "has \"aliases\" that are not an array";
        return false;
    }
    for (const PlistValue& alias : aliases.items()) {
        if (!alias.isText() || alias.text().empty()) {
            error = "has an alias that is not a name";
            return false;
        }
        out.aliases.push_back(alias.text());
    }
    return true;
}

// Errors from here down are written as the end of a sentence, which readFrame begins with the
// frame's name.
bool readEntry(int format, const PlistValue& entry, FrameRecord& out, std::string& error) {
    if (!entry.isDict()) {
        error = "is not a dictionary";
        return false;
    }
    if (format == 0) return readFormat0(entry, out, error);
    // The caller has already refused formats outside 0 to 3, so the last choice can only mean 3.
    const FrameKeys& keys = format == 1 ? kFormat1Keys : format == 2 ? kFormat2Keys : kFormat3Keys;
    return readKeyedFrame(entry, keys, out, error) && (format != 3 || readAliases(entry, out, error));
}

// Parses one entry and checks that it fits the texture. On failure `error` holds a whole sentence,
// such as: frame "hero" has no "x".
bool readFrame(int format, const std::string& name, const PlistValue& entry, Size textureSize,
               FrameRecord& out, std::string& error) {
    out.name = name;
    bool read = readEntry(format, entry, out, error);
    if (read && (out.rect.size.width < 0 || out.rect.size.height < 0)) {
        error = "has a negative size";
        read = false;
    }
    if (!read) {
        error = "frame \"" + name + "\" " + error;
        return false;
    }
    // The rectangle stores the size as drawn, while a rotated frame lies turned in the texture, so
    // its sides swap for the bounds check. A rotated 30 by 50 frame at x 100 reaches x 150, not
    // 130, and is refused in a texture 140 wide.
    float usedWidth = out.rotated ? out.rect.size.height : out.rect.size.width;
    float usedHeight = out.rotated ? out.rect.size.width : out.rect.size.height;
    if (out.rect.minX() < 0 || out.rect.minY() < 0 || out.rect.minX() + usedWidth > textureSize.width ||
        out.rect.minY() + usedHeight > textureSize.height) {
        error = "frame \"" + name + "\" lies outside its texture";
        return false;
    }
    out.polygon = entry.contains("triangles") || entry.contains("vertices") || entry.contains("verticesUV");
    return true;
}

// The list's format from its metadata; format 2 when it names none.
constexpr int kNewestFormat = 3;
int formatOf(const PlistValue& metadata) {
    return metadata.contains("format") ? metadata["format"].intValue() : 2;
}

}  // namespace

// The instance is never deleted, so no destructor releases its frames during program exit.
SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache* instance = new SpriteFrameCache;
    return *instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string listPath = FileUtils::shared().fullPathForFilename(plist);
    // Lists are known by resolved path, so two spellings that resolve alike load once.
    if (loadedLists_.count(listPath)) return true;

    PlistValue root = readPlistFile(plist);
    if (root.isNone()) return false;
    const PlistValue& frames = root["frames"];
    if (!frames.isDict()) {
        log("frame list %s has no \"frames\" dictionary", plist.c_str());
        return false;
    }
    const PlistValue& metadata = root["metadata"];
    const int format = formatOf(metadata);
    if (format < 0 || format > kNewestFormat) {
        log("frame list %s: format %d is not read (formats 0 to %d are)", plist.c_str(), format,
            kNewestFormat);
        return false;
    }
    // Only the texture's size is needed below, and that is known from the picture's header, so
    // this does not wait for its pixels.
    Texture* texture = TextureCache::shared().addImage(textureFileFor(plist, metadata));
    if (!texture) return false;

    std::vector<FrameRecord> records(frames.size());
    bool polygons = false;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const PlistValue::Entry& entry = frames.entries()[i];
        std::string error;
        if (!readFrame(format, entry.first, entry.second, texture->contentSize(), records[i], error)) {
            log("frame list %s: %s", plist.c_str(), error.c_str());
            return false;
        }
        polygons = polygons || records[i].polygon;
    }
    if (polygons)
        log("frame list %s: polygon meshes are ignored; their frames are drawn as rectangles", plist.c_str());

    // Reached only when every entry passed. This also creates the list's record when it has no
    // frames, so an empty list counts as loaded.
    std::vector<std::string>& names = loadedLists_[listPath];
    for (FrameRecord& record : records) {
        RefPtr<SpriteFrame> frame = RefPtr<SpriteFrame>::adopt(new SpriteFrame(
            texture, record.rect, record.rotated, record.offset, record.originalSize, record.name));
        // Assignment replaces a frame already under this name. Aliases below point to the same
        // frame object, not to copies.
        frames_[record.name] = frame;
        names.push_back(record.name);
        for (const std::string& alias : record.aliases) {
            frames_[alias] = frame;
            names.push_back(alias);
        }
    }
    return true;
}

// Erasing drops only the cache's reference, so a frame that something else still holds lives on. A
// list that is not loaded is ignored.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto loaded = loadedLists_.find(FileUtils::shared().fullPathForFilename(plist));
    if (loaded == loadedLists_.end()) return;
    for (const std::string& name : loaded->second) frames_.erase(name);
    loadedLists_.erase(loaded);
}

// Frames added here belong to no list. A null frame is ignored, and an existing name is taken
// over.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

// The pointer is borrowed: a caller that keeps the frame beyond its stay in the cache must hold
// its own reference.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found != frames_.end()) return found->second.get();
    reportMissingAsset("frame", name);
    return nullptr;
}

// Both maps go together; a list still marked as loaded would make the next load return true
// without adding its frames.
void SpriteFrameCache::reset() {
    frames_.clear();
    loadedLists_.clear();
}

}  // namespace engine
