package com.vantoro.Merrivale;

import com.vantoro.jvmtest.CarelessHost;
import com.vantoro.jvmtest.HostLog;

/** The test host's activity with every method the library calls on it; online. */
public final class QuibboGameActivity {
    private QuibboGameActivity() {}

    public static void sendMSG_ColoseAPPDialog() {
        HostLog.record("Q", "sendMSG_ColoseAPPDialog");
        if (CarelessHost.callBackOnDialog) {
            MerrivaleEngine.drawFrame(0);
            MerrivaleEngine.surfaceCreated(640, 480);
        }
    }

    public static void sendMSG_PlayVedio() {
        HostLog.record("Q", "sendMSG_PlayVedio");
    }

    public static void sendMSG_CantOpenScene(int value) {
        HostLog.record("Q", "sendMSG_CantOpenScene", value);
    }

    public static void sendMSG_downApp(String json) {
        HostLog.record("Q", "sendMSG_downApp", json);
    }

    public static boolean isNetWork() {
        HostLog.record("Q", "isNetWork");
        return true;
    }

    public static void sendMSG_UmengAnalytics(String name, int kind) {
        HostLog.record("Q", "sendMSG_UmengAnalytics", name, kind);
    }
}
