package com.vantoro.Merrivale;

import com.vantoro.jvmtest.HostLog;

/** The test host's recorder and player. */
public final class RecordManager {
    private RecordManager() {}

    public static void foceExit() {
        HostLog.record("R", "foceExit");
    }

    public static native void audioPlayerDidFinishPlaying();

    public static native void audioRecorderDidFinishRecording();
}
