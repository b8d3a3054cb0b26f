package com.vantoro.nativetools;

import com.vantoro.jvmtest.HostLog;

/** The test host's tools class. */
public final class AndroidToolsForNative {
    /** The one package the test host has installed. */
    public static final String INSTALLED = "com.vantoro.installed";
    /** A package name that makes the host throw, as a broken host would. */
    public static final String THROWS = "com.vantoro.throws";

    private AndroidToolsForNative() {}

    public static boolean isAppInstalled(String packageName) {
        HostLog.record("A", "isAppInstalled", packageName);
        if (packageName.equals(THROWS)) throw new IllegalStateException("the package manager is gone");
        return packageName.equals(INSTALLED);
    }

    public static native void nativePlayMovieEnd();

    public static native void nativeCloseApp();

    public static native void nativeCancleCloseApp();
}
