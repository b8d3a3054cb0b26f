// The engine's native methods for an Android host (com.vantoro.Merrivale.MerrivaleEngine) and the
// library's load hook. The host calls them all on its drawing thread.
#include <jni.h>
#include <cstdlib>
#include <ctime>

#include <memory>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "engine/bridge/jni/jni_env.h"
#include "engine/bridge/jni/jni_host_backend.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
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
}
#endif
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

// Where the packaged files were unpacked and the directory the library may write in.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_setPaths(JNIEnv* env, jclass,
                                                                           jstring resourceRoot,
                                                                           jstring writableDir) {
    engine::FileUtils::shared().setResourceRoot(jni::toUtf8(env, resourceRoot));
    engine::FileUtils::shared().setWritablePath(jni::toUtf8(env, writableDir));
}

// The drawing surface exists with this size in pixels: the first one launches the application.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_surfaceCreated(JNIEnv*, jclass, jint width,
                                                                                 jint height) {
#ifdef __ANDROID__
    attachRenderer(width, height);
#endif
    Platform::surfaceCreated({static_cast<float>(width), static_cast<float>(height)});
}

// One frame, `seconds` after the previous one (zero or less: the animation interval). False once
// the director has ended: the host then finishes its activity and ends the process.
JNIEXPORT jboolean JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_drawFrame(JNIEnv*, jclass,
                                                                                jfloat seconds) {
    Director& director = Director::shared();
    director.drawFrame(seconds > 0 ? seconds : -1);
    return director.hasEnded() ? JNI_FALSE : JNI_TRUE;
}

// Touches: a pointer id and screen pixels, origin at the top left.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchBegan(JNIEnv*, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    Director::shared().touchBegan(id, {x, y});
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchMoved(JNIEnv*, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    Director::shared().touchMoved(id, {x, y});
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchEnded(JNIEnv*, jclass, jint id,
                                                                             jfloat x, jfloat y) {
    Director::shared().touchEnded(id, {x, y});
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_touchCancelled(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    Director::shared().touchCancelled(id, {x, y});
}

// The back key went down.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_keyBack(JNIEnv*, jclass) {
    Director::shared().backKey();
}

// The activity paused and resumed.
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_pause(JNIEnv*, jclass) {
    Platform::enterBackground();
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_MerrivaleEngine_resume(JNIEnv*, jclass) {
    Platform::enterForeground();
}

}  // extern "C"
