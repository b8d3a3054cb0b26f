package com.vantoro.Merrivale;

import com.vantoro.jvmtest.HostLog;

/** A test host's activity that lacks the exit dialog and the network question. */
public final class QuibboGameActivity {
    private QuibboGameActivity() {}

    public static void sendMSG_PlayVedio() {
        HostLog.record("Q", "sendMSG_PlayVedio");
    }

    public static void sendMSG_CantOpenScene(int value) {
        HostLog.record("Q", "sendMSG_CantOpenScene", value);
    }

    public static void sendMSG_downApp(String json) {
        HostLog.record("Q", "sendMSG_downApp", json);
    }

    public static void sendMSG_UmengAnalytics(String name, int kind) {
        HostLog.record("Q", "sendMSG_UmengAnalytics", name, kind);
    }
}
