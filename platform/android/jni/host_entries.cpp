// The native methods of the host's classes, exported under their JNI names. They take no arguments
// but nativeisPad's flag; the host calls them on the drawing thread.
#include <jni.h>

#include "host/NativeEntries.h"
#include "voice/follow_read_listener.h"

extern "C" {

// com.vantoro.nativetools.AndroidToolsForNative
JNIEXPORT void JNICALL Java_com_vantoro_nativetools_AndroidToolsForNative_nativePlayMovieEnd(JNIEnv*,
                                                                                             jclass) {
    nativePlayMovieEnd();
}

JNIEXPORT void JNICALL Java_com_vantoro_nativetools_AndroidToolsForNative_nativeCloseApp(JNIEnv*, jclass) {
    nativeCloseApp();
}

JNIEXPORT void JNICALL Java_com_vantoro_nativetools_AndroidToolsForNative_nativeCancleCloseApp(JNIEnv*,
                                                                                               jclass) {
    nativeCancleCloseApp();
}

// com.vantoro.Merrivale.Merrivale
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativeCallback(JNIEnv*, jclass) {
    nativeCallback();
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativecloseApp(JNIEnv*, jclass) {
    nativecloseApp();
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativecancleCloseApp(JNIEnv*, jclass) {
    nativecancleCloseApp();
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_Merrivale_nativeisPad(JNIEnv*, jclass, jboolean isPad) {
    nativeisPad(isPad == JNI_TRUE);
}

// com.vantoro.Merrivale.RecordManager
JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_RecordManager_audioPlayerDidFinishPlaying(JNIEnv*, jclass) {
    audioPlayerDidFinishPlaying();
}

JNIEXPORT void JNICALL Java_com_vantoro_Merrivale_RecordManager_audioRecorderDidFinishRecording(JNIEnv*,
                                                                                                jclass) {
    audioRecorderDidFinishRecording();
}

}  // extern "C"
