/*
 * Holds the help text and turns the command line into a DesktopOptions. parseOptions() walks the
 * arguments once from left to right: plain switches set a flag, and an option with a value also
 * consumes the next argument. Sizes and seeds go through their own parsers, while the other values
 * are copied as text into the field a small table names. The first problem ends the walk with a
 * message, and the fields set before it keep their new values.
 */
#include "platform/desktop/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace desktop {

// windowBuild changes the wording of --headless and decides whether --record and --watch are
// listed. parseOptions() knows nothing of the build and accepts both options either way.
std::string usageText(bool windowBuild) {
    std::string text =
        "usage: merrivale [options]\n"
        "  without --script, with a display: the game in a window; otherwise the script, or the\n"
        "  built-in demo, played headless\n";
    text += windowBuild ? "  --headless          no window, even on a display\n"
                        : "  --headless          no window (this build has none: every run is headless)\n";
    text +=
        "  --script FILE       play a run script headless (without one: the built-in demo)\n"
        "  --events FILE       write the event log, JSON Lines ('-': standard output)\n"
        "  --screenshots DIR   where screenshots and dumps go\n"
        "  --resources DIR     the packaged assets (default: the Resources folder found next to the\n"
        "                      program's source tree or in the current directory); also FILE.zip or\n"
        "                      FILE.zip!/FOLDER/, read straight from the archive (make package)\n"
        "  --writable DIR      the game's writable folder (default: ~/.local/share/merrivale)\n"
        "  --size WxH          the screen in pixels (default 1280x768)\n"
        "  --feed-url URL      the recommendation feed's address (default: the game's own, https,\n"
        "                      which headless runs do not reach: they send nothing off this machine)\n"
        "  --offline           no network: the host reports none and no request is sent\n"
        "  --seed N            seed of the random draws (default: from the clock); headless, the\n"
        "                      game's clock also reads N plus the game time, so a run repeats\n"
        "  --audio-out FILE    headless: write everything the run played, mixed in game time, as a\n"
        "                      16-bit stereo 48 kHz WAV file (the same script and seed: the same bytes)\n";
    if (windowBuild) {
        text +=
            "  --record FILE       in the window: write the session as a script that replays it\n"
            "                      headless with the same --seed and --size\n"
            "  --watch             in the window: build the running scene again when a layout, sprite\n"
            "                      sheet or picture under the resources folder changes\n";
    }
    text +=
        "  --contact-sheet OUT.png  visit every scene and write a labelled grid of them all\n"
        "  --audit-touch       visit every scene and list the touch targets smaller than 48 dp\n"
        "  --help              this text\n"
        "exit codes: 0 done, 1 a touch target fails the audit, 2 bad options or script, 3 the game\n"
        "was not where the script expected\n";
    return text;
}

namespace {

// `size` is written only when the whole text passes, so a refused value leaves the default in
// place.
bool parseSize(const std::string& text, engine::Size& size) {
    int width = 0, height = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "1280x768" fills two fields and passes, "1280x768px"
    // fills three and "1280" only one, so both are refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2) return false;
    constexpr int kLargest = 16384;
    // Both sides must lie between 1 and 16384: "16384x1" passes, "0x768" and "16385x1" do not.
    // Whole numbers in this range convert to float exactly.
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) return false;
    size = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

bool parseSeed(const std::string& text, long& seed) {
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good seed.
    errno = 0;
    char* end = nullptr;
    seed = std::strtol(text.c_str(), &end, 10);
    // "12a" stops at the 'a' and is refused, and "-5" is a valid seed. The empty text needs its
    // own test, because there `end` points at the terminator although no digit was read.
    return !text.empty() && *end == '\0' && errno != ERANGE;
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, DesktopOptions& options, std::string& error) {
    // Ties an option's name to the field of the caller's `options` that receives its text. A new
    // text option needs a row in the table below and a line in usageText().
    struct TextOption {
        const char* name;
        std::string* value;
    };
    const TextOption textOptions[] = {
        {"--script", &options.script},           {"--events", &options.events},
        {"--screenshots", &options.screenshots}, {"--resources", &options.resources},
        {"--writable", &options.writable},       {"--feed-url", &options.feedUrl},
        {"--record", &options.record},           {"--audio-out", &options.audioOut},
        {"--contact-sheet", &options.contactSheet},
    };
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--offline") {
            options.offline = true;
            continue;
        }
        if (arg == "--watch") {
            options.watch = true;
            continue;
        }
        if (arg == "--audit-touch") {
            options.auditTouch = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // The walk goes on after --help, so a bad option behind it still makes the parse fail.
            options.help = true;
            continue;
        }
        bool takesValue = arg == "--size" || arg == "--seed";
        // Any name in the table takes a value, as do the two options that are parsed further; what
        // is left over is unknown.
        for (const TextOption& option : textOptions) takesValue = takesValue || arg == option.name;
        if (!takesValue) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        // An empty value counts as missing, since an empty field means "not given" in
        // DesktopOptions.
        if (i + 1 >= argc || std::strlen(argv[i + 1]) == 0) {
            error = arg + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like, which is how `--events -` gets its
        // dash. Moving `i` on keeps the loop from reading the value as an option.
        const std::string value = argv[++i];
        if (arg == "--size") {
            if (!parseSize(value, options.size)) {
                error = "--size takes WxH in pixels, e.g. 1280x768, not '" + value + "'";
                return false;
            }
        } else if (arg == "--seed") {
            // Parsed into a local first, so options.seed stays without a value unless the number
            // is good.
            long seed = 0;
            if (!parseSeed(value, seed)) {
                error = "--seed takes a whole number, not '" + value + "'";
                return false;
            }
            options.seed = seed;
        } else {
            // An option given twice overwrites its field, so the last one counts.
            for (const TextOption& option : textOptions)
                if (arg == option.name) *option.value = value;
        }
    }
    return true;
}

}  // namespace desktop
