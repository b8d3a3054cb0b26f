// The engine's native methods for an Android host (com.vantoro.Merrivale.MerrivaleEngine) and the
// library's load hook. Any thread may call them: the surface, the paths and the frame run at once,
// one at a time; input and lifecycle events wait for the start of the next frame. The sound's
// natives are in game_sound.cpp.
#include <jni.h>
#include <cstdlib>
#include <ctime>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "engine/bridge/jni/jni_env.h"
#include "engine/bridge/jni/jni_host_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "game_sound.h"
#include "host_events.h"
#include "shell/AppDelegate.h"

#ifdef __ANDROID__
#include <android/log.h>

#include "engine/render/gl/gl_renderer.h"
#endif

using engine::Director;
using engine::Platform;
namespace jni = engine::bridge::jni;

namespace {
// The engine's own Java class; its class loader finds the host's classes.
constexpr const char* kEngineClass = "com/vantoro/Merrivale/MerrivaleEngine";

#ifdef __ANDROID__
// Standard error goes nowhere on a device: the engine's log lines go to the system log.
void logToSystemLog() {
    engine::setLogToStderr(false);
    engine::addLogListener(
        [](const std::string& line) { __android_log_write(ANDROID_LOG_INFO, "merrivale", line.c_str()); });
}

// A new surface may come with a new GL context, so it gets a new renderer: the shaders are built
// again and textures uploaded again as they are drawn. The old one goes first (one renderer at a time).
void attachRenderer(int width, int height) {
    static auto* renderer = new std::unique_ptr<engine::GlRenderer>;
    Director::shared().setRenderer(nullptr);
    renderer->reset();
    *renderer = engine::GlRenderer::create(width, height);
    Director::shared().setRenderer(renderer->get());
    Director::shared().setUploadBudget(engine::kRealTimeUploadBudget);
}
#endif

// Runs `body` while no other surface, paths or frame call runs, on whichever thread calls. A call made
// from inside one of them (a host method that calls straight back) is refused rather than waiting
// for itself for ever.
void exclusively(const char* entry, const std::function<void()>& body) {
    static auto* mutex = new std::mutex;
    thread_local bool inside = false;
    if (inside) {
        engine::log("%s was called from inside the engine's own call to the host: ignored", entry);
        return;
    }
    std::lock_guard<std::mutex> lock(*mutex);
    inside = true;
    body();
    inside = false;
}
}  // namespace

extern "C" {

// Keeps the virtual machine, makes JNI the host backend and names the game's application delegate,
// which the first drawing surface creates.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
#ifdef __ANDROID__
    logToSystemLog();
#endif
    jni::attachVM(vm, env, kEngineClass);
    engine::bridge::setBackend(std::make_shared<jni::JniHostBackend>());
    Platform::setApplicationFactory([] { return new AppDelegate; });
    srand48(static_cast<long>(std::time(nullptr)));  // the game's random draws differ from launch to launch
    return JNI_VERSION_1_6;
}

// Where the packaged files are (a folder, or "ARCHIVE!/FOLDER/": the APK itself, read in place) and
// the directory the library may write in. A root that does not open is logged on one line.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_setPaths(JNIEnv* env, jclass,
                                                                           jstring resourceRoot,
                                                                           jstring writableDir) {
    std::string resources = jni::toUtf8(env, resourceRoot);
    std::string writable = jni::toUtf8(env, writableDir);
    exclusively("setPaths", [&] {
        engine::FileUtils::shared().setResourceRoot(resources);
        engine::FileUtils::shared().setWritablePath(writable);
    });
}

// The drawing surface exists with this size in pixels: the first one starts the game's sound and
// launches the application. It runs at once, on the thread that owns the new GL context.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_surfaceCreated(JNIEnv*, jclass, jint width,
                                                                                 jint height) {
    exclusively("surfaceCreated", [width, height] {
#ifdef __ANDROID__
        attachRenderer(width, height);
#endif
        startGameSound();
        Platform::surfaceCreated({static_cast<float>(width), static_cast<float>(height)});
    });
}

// One frame, `seconds` after the previous one (zero or less: the animation interval); it starts with
// the events queued since the last one. False once the director has ended, which also ends the game's
// sound: the host then finishes its activity and ends the process.
JNIEXPORT jboolean JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_drawFrame(JNIEnv*, jclass,
                                                                                jfloat seconds) {
    bool running = true;
    exclusively("drawFrame", [seconds, &running] {
        Director& director = Director::shared();
        director.drawFrame(seconds > 0 ? seconds : -1);
        running = !director.hasEnded();
        if (!running) endGameSound();
    });
    return running ? JNI_TRUE : JNI_FALSE;
}

// Touches: a pointer id and screen pixels, origin at the top left. They reach the director at the
// start of the next frame, which maps them onto the design canvas of that moment.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchBegan(JNIEnv*, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    atNextFrame("touchBegan", [id, x, y] { Director::shared().touchBegan(id, {x, y}); });
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchMoved(JNIEnv*, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    atNextFrame("touchMoved", [id, x, y] { Director::shared().touchMoved(id, {x, y}); });
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchEnded(JNIEnv*, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    atNextFrame("touchEnded", [id, x, y] { Director::shared().touchEnded(id, {x, y}); });
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchCancelled(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    atNextFrame("touchCancelled", [id, x, y] { Director::shared().touchCancelled(id, {x, y}); });
}

// The back key went down.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_keyBack(JNIEnv*, jclass) {
    atNextFrame("keyBack", [] { Director::shared().backKey(); });
}

// The activity paused and resumed (the Java side pauses and resumes its audio pump beside them).
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_nativePause(JNIEnv*, jclass) {
    atNextFrame("pause", [] { Platform::enterBackground(); });
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_nativeResume(JNIEnv*, jclass) {
    atNextFrame("resume", [] { Platform::enterForeground(); });
}

}  // extern "C"
