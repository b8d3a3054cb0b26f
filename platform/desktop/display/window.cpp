#include "platform/desktop/display/window.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/audio/audio_player.h"
#include "engine/base/log.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/render/gl/gl_renderer.h"
#include "platform/desktop/display/sdl_audio_sink.h"
#include "platform/desktop/display/window_play.h"
#include "platform/desktop/hot_reload.h"

namespace desktop {
namespace {

constexpr std::chrono::nanoseconds kFrame{1'000'000'000 / 60};

// SDL's video, a window on it and its OpenGL ES 2 context, made current; all let go in reverse.
class GlWindow {
public:
    // Empty `problem` when the window is up.
    explicit GlWindow(engine::Size size, std::string& problem) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            problem = std::string("SDL's video does not start: ") + SDL_GetError();
            return;
        }
        videoStarted_ = true;
        // With no display reachable SDL falls back on drivers that show nothing.
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (driver == "offscreen" || driver == "dummy") {
            problem = "no display answers (SDL's video fell back on its " + driver + " driver)";
            return;
        }
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("Merrivale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(size.width), static_cast<int>(size.height),
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            problem = std::string("no OpenGL ES 2 window: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // The loop keeps 60 frames a second itself: each frame advances the game by 1/60 s, so a
        // display refreshing faster must not drive it.
        SDL_GL_SetSwapInterval(0);
    }
    ~GlWindow() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoStarted_ && !keepVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // The window has drawn: SDL's video and the GL library stay loaded until the process ends, as
    // the offscreen context's do (Mesa unloaded frees its driver only in part). Until then a window
    // that fails lets SDL's video go, so the offscreen driver can start in its place.
    void keepVideo() { keepVideo_ = true; }
    SDL_Window* window() const { return window_; }
    bool minimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }
    // The window's size in screen pixels (input) and its framebuffer's (drawing).
    engine::Size size() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    void drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

private:
    bool videoStarted_ = false;
    bool keepVideo_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// The exit dialog, yes or no; the id of the button pressed, -1 when it was dismissed or could not
// be shown.
int askToClose(SDL_Window* window) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kDialogCancelButton, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kDialogCloseButton, "Yes"},
    };
    const SDL_MessageBoxData dialog = {SDL_MESSAGEBOX_INFORMATION, window,  "Merrivale", "Leave the park?",
                                       SDL_arraysize(buttons),     buttons, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&dialog, &pressed) != 0) {
        engine::log("exit dialog: it cannot be shown (%s); the game goes on", SDL_GetError());
        pressed = -1;
    }
    // The focus going to the dialog and back is no trip to the background.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return pressed;
}

// Keeps the director's screen size and the renderer's framebuffer size those of the window.
void followWindowSize(const GlWindow& window, engine::GlRenderer& renderer) {
    engine::Size size = window.size();
    engine::Size known = engine::Director::shared().frameSize();
    if (size.width > 0 && size.height > 0 && (size.width != known.width || size.height != known.height))
        engine::Platform::surfaceCreated(size);
    int w = 0, h = 0;
    window.drawableSize(w, h);
    if (w != renderer.framebufferWidth() || h != renderer.framebufferHeight())
        renderer.setFramebufferSize(w, h);
}

}  // namespace

int runWindow(Session& session, const WindowOptions& options) {
    std::string problem;
    GlWindow window(session.options().screen, problem);
    int w = 0, h = 0;
    if (problem.empty()) window.drawableSize(w, h);
    std::unique_ptr<engine::GlRenderer> renderer =
        problem.empty() ? engine::GlRenderer::create(w, h) : nullptr;
    if (problem.empty() && !renderer) problem = "the OpenGL ES renderer does not start";
    if (!problem.empty()) {
        engine::log("window: none opens: %s", problem.c_str());
        return kExitNoWindow;
    }
    window.keepVideo();

    // The session's mixer is heard through the sound device; its voices too, when one opens.
    std::unique_ptr<SdlAudioSink> speaker = SdlAudioSink::open(session.mixer().mixer());
    if (!speaker) engine::log("audio: no sound device opens; the game plays silently");

    WindowHostOptions hostOptions;
    hostOptions.offline = session.options().offline;
    hostOptions.voices = speaker ? &session.mixer() : nullptr;
    engine::Director& director = engine::Director::shared();
    {
        // Each frame: the game and its picture, then the swap.
        WindowPlay play(session, hostOptions, options.recorder);
        std::unique_ptr<HotReload> hotReload;
        if (options.watch && engine::FileUtils::shared().resourceRootIsArchive())
            engine::log("watch: the resources are an archive, which is not watched; name a folder");
        else if (options.watch)
            hotReload = std::make_unique<HotReload>(engine::FileUtils::shared().resourceRoot());
        play.launch();
        // A recorded session keeps to the headless run's frames, so its switches do not wait.
        director.setUploadBudget(session.options().deterministicLoads ? 0 : engine::kRealTimeUploadBudget);
        auto due = std::chrono::steady_clock::now();
        std::vector<SDL_Event> events;
        for (bool open = true; open && !director.hasEnded();) {
            due += kFrame;
            events.clear();
            for (SDL_Event event; SDL_PollEvent(&event);) events.push_back(event);
            followWindowSize(window, *renderer);
            if (hotReload) hotReload->update();
            const bool minimized = window.minimized();
            open = play.frame(
                events, [&window] { return askToClose(window.window()); },
                minimized ? nullptr : renderer.get());
            if (!minimized) SDL_GL_SwapWindow(window.window());
            // A frame that came late sets the pace anew rather than being caught up in a burst.
            auto now = std::chrono::steady_clock::now();
            if (now < due)
                std::this_thread::sleep_until(due);
            else
                due = now;
        }
        director.setUploadBudget(0);
    }
    return 0;
}

}  // namespace desktop
