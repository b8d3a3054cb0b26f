package com.vantoro.Merrivale;

import com.vantoro.jvmtest.HostLog;

/** The test host's main class: its static methods record the call, its natives are the library's. */
public final class Merrivale {
    private Merrivale() {}

    public static void sendCloseAppMessage() {
        HostLog.record("M", "sendCloseAppMessage");
    }

    public static void playVoice(String path) {
        HostLog.record("M", "playVoice", path);
    }

    public static void startRecord() {
        HostLog.record("M", "startRecord");
    }

    public static native void nativeCallback();

    public static native void nativecloseApp();

    public static native void nativecancleCloseApp();

    public static native void nativeisPad(boolean isPad);
}
