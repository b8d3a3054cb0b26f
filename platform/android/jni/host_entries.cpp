// The native methods of the host's classes, exported under their JNI names. They take no arguments
// but nativeisPad's flag. Any thread may call them: each waits for the start of the next frame, as
// the engine's input does.
#include <jni.h>

#include "host/NativeEntries.h"
#include "host_events.h"
#include "voice/follow_read_listener.h"

extern "C" {

// com.vantoro.nativetools.AndroidToolsForNative
JNIEXPORT void JNICALL Java_com_vantoro_nativetools_AndroidToolsForNative_nativePlayMovieEnd(JNIEnv*,
                                                                                             jclass) {
    atNextFrame("nativePlayMovieEnd", nativePlayMovieEnd);
}

JNIEXPORT void JNICALL Java_com_vantoro_nativetools_AndroidToolsForNative_nativeCloseApp(JNIEnv*, jclass) {
    atNextFrame("nativeCloseApp", nativeCloseApp);
}

JNIEXPORT void JNICALL Java_com_vantoro_nativetools_AndroidToolsForNative_nativeCancleCloseApp(JNIEnv*,
                                                                                               jclass) {
    atNextFrame("nativeCancleCloseApp", nativeCancleCloseApp);
}

// com.vantoro.Merrivale.Merrivale
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativeCallback(JNIEnv*, jclass) {
    atNextFrame("nativeCallback", nativeCallback);
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativecloseApp(JNIEnv*, jclass) {
    atNextFrame("nativecloseApp", nativecloseApp);
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativecancleCloseApp(JNIEnv*, jclass) {
    atNextFrame("nativecancleCloseApp", nativecancleCloseApp);
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativeisPad(JNIEnv*, jclass, jboolean isPad) {
    atNextFrame("nativeisPad", [pad = isPad == JNI_TRUE] { nativeisPad(pad); });
}

// com.vantoro.Merrivale.RecordManager
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_RecordManager_audioPlayerDidFinishPlaying(JNIEnv*, jclass) {
    atNextFrame("audioPlayerDidFinishPlaying", audioPlayerDidFinishPlaying);
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_RecordManager_audioRecorderDidFinishRecording(JNIEnv*,
                                                                                                jclass) {
    atNextFrame("audioRecorderDidFinishRecording", audioRecorderDidFinishRecording);
}

}  // extern "C"
