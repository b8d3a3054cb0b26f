// Natives of com.vantoro.jvmtest.BridgeProbe: what the Java driver cannot see through the host
// table alone. It reads the library's log and running scene, finds where a node is on screen, and
// makes, through the library's own callers, the host calls that belong to scenes a short run does
// not reach, and decodes a packaged sound as the library's mixer does. It is compiled into the test's
// libmerrivale.so, so it uses the same director, log, bridge and files.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/bridge/host_bridge.h"
#include "engine/bridge/jni/jni_env.h"
#include "engine/core/director.h"
#include "engine/core/headless_stage.h"
#include "engine/scene/scene.h"
#include "host/HostClasses.h"
#include "host/JNItools.h"
#include "host/VTUmeng.h"
#include "voice/record_manager.h"

namespace jni = engine::bridge::jni;

namespace {

struct CapturedLog {
    std::mutex mutex;
    std::vector<std::string> lines;
    int listener = 0;
};

CapturedLog& captured() {
    static CapturedLog* log = new CapturedLog;
    return *log;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_captureLog(JNIEnv*, jclass) {
    CapturedLog& c = captured();
    if (c.listener) return;
    c.listener = engine::addLogListener([&c](const std::string& line) {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.lines.push_back(line);
    });
}

// The lines logged since the last call.
JNIEXPORT jobjectArray JNICALL Java_com_vantoro_jvmtest_BridgeProbe_takeLog(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(captured().mutex);
        lines.swap(captured().lines);
    }
    jni::LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    jobjectArray result = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass.get(), nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jni::LocalRef<jstring> line(env, jni::newJavaString(env, lines[i]));
        env->SetObjectArrayElement(result, static_cast<jsize>(i), line.get());
    }
    return result;
}

// The class of the running scene's layer; empty when no scene runs.
JNIEXPORT jstring JNICALL Java_com_vantoro_jvmtest_BridgeProbe_runningLayer(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::shared().runningScene();
    engine::Node* layer = scene ? scene->layer() : nullptr;
    return jni::newJavaString(env, layer ? layer->className() : std::string());
}

// The centre, in design points, of the running scene's first visible node with that tag; null when
// there is none.
JNIEXPORT jfloatArray JNICALL Java_com_vantoro_jvmtest_BridgeProbe_nodeCentre(JNIEnv* env, jclass, jint tag) {
    engine::Node* node = engine::HeadlessStage::findVisibleByTag(nullptr, tag);
    if (!node) return nullptr;
    engine::Point centre = engine::HeadlessStage::worldCentre(node);
    jfloat xy[2] = {centre.x, centre.y};
    jfloatArray result = env->NewFloatArray(2);
    env->SetFloatArrayRegion(result, 0, 2, xy);
    return result;
}

JNIEXPORT jboolean JNICALL Java_com_vantoro_jvmtest_BridgeProbe_askIsNetWork(JNIEnv*, jclass) {
    return JNItools::callJavaStaticVoidMathodgetbool("isNetWork") ? JNI_TRUE : JNI_FALSE;
}

// The same question from a thread the virtual machine has never seen: the bridge attaches it.
JNIEXPORT jboolean JNICALL Java_com_vantoro_jvmtest_BridgeProbe_askIsNetWorkFromNewThread(JNIEnv*, jclass) {
    bool answer = false;
    std::thread asker([&answer] { answer = JNItools::callJavaStaticVoidMathodgetbool("isNetWork"); });
    asker.join();
    return answer ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_vantoro_jvmtest_BridgeProbe_askIsAppInstalled(JNIEnv* env, jclass,
                                                                                  jstring package) {
    return JNItools::callJavaStaticStringMathodgetbool("isAppInstalled", jni::toUtf8(env, package))
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_reportCantOpenScene(JNIEnv*, jclass, jint value) {
    JNItools::callJavaStaticIntegerMathod("sendMSG_CantOpenScene", value);
}

JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_sendDownApp(JNIEnv* env, jclass, jstring json) {
    JNItools::callJavaStaticStringMathod("sendMSG_downApp", jni::toUtf8(env, json));
}

JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_reportPageView(JNIEnv* env, jclass,
                                                                           jstring page) {
    VTUmeng::beginLogPageView(jni::toUtf8(env, page));
}

JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_playVoice(JNIEnv* env, jclass, jstring path) {
    play(jni::toUtf8(env, path));
}

JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_startRecord(JNIEnv*, jclass) {
    SKRecordManagerAndroid::shareRecordManager(true)->startRecord();
}

JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_foceExit(JNIEnv*, jclass) {
    SKRecordManagerAndroid::shareRecordManager(true)->foceExit();
}

// A caller's mistake: a text where the method takes an int.
JNIEXPORT void JNICALL Java_com_vantoro_jvmtest_BridgeProbe_callWithWrongArgument(JNIEnv*, jclass) {
    engine::bridge::callStaticVoid(host::kActivityClass, "sendMSG_CantOpenScene", "(I)V",
                                   {std::string("zero")});
}

// A packaged sound decoded to stereo frames at `rate`, as the mixer holds it; null when it does not decode.
JNIEXPORT jshortArray JNICALL Java_com_vantoro_jvmtest_BridgeProbe_decodedSound(JNIEnv* env, jclass,
                                                                                jstring file, jint rate) {
    std::vector<std::int16_t> samples;
    std::string error;
    bool truncated = false;
    if (!engine::decodeSound(engine::FileUtils::shared().getFileData(jni::toUtf8(env, file)), rate, samples,
                             error, truncated))
        return nullptr;
    jshortArray result = env->NewShortArray(static_cast<jsize>(samples.size()));
    if (result) env->SetShortArrayRegion(result, 0, static_cast<jsize>(samples.size()), samples.data());
    return result;
}

}  // extern "C"
