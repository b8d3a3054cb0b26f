package com.vantoro.jvmtest;

/**
 * Test natives, compiled into the test's build of the library (which exports nothing of the engine
 * for a library beside it to use): the library's log and running scene, where a node is, and the host
 * calls of scenes that a short run does not reach, made through the library's own callers; a packaged
 * sound decoded as the mixer holds it.
 */
final class BridgeProbe {
    static {
        System.loadLibrary("merrivale");
    }

    private BridgeProbe() {}

    static native void captureLog();

    /** The lines the library logged since the last call. */
    static native String[] takeLog();

    /** The class of the running scene's layer, empty when no scene runs. */
    static native String runningLayer();

    /** Design points of the centre of the first visible node with this tag, or null. */
    static native float[] nodeCentre(int tag);

    static native boolean askIsNetWork();

    static native boolean askIsNetWorkFromNewThread();

    static native boolean askIsAppInstalled(String packageName);

    static native void reportCantOpenScene(int value);

    static native void sendDownApp(String json);

    static native void reportPageView(String page);

    static native void playVoice(String path);

    static native void startRecord();

    static native void foceExit();

    static native void callWithWrongArgument();

    /** The packaged sound as stereo 16-bit frames at this rate, or null when it does not decode. */
    static native short[] decodedSound(String file, int rate);
}
