package com.vantoro.Merrivale;

/**
 * The engine's entry points in libmerrivale.so. Loading this class loads the library. Call every
 * method on the drawing thread (the GL renderer's thread), the same thread that delivers the native
 * methods of the host classes.
 */
public final class MerrivaleEngine {
    static {
        System.loadLibrary("merrivale");
    }

    private MerrivaleEngine() {}

    /** Before the first surface: where the packaged files were unpacked, and a writable directory. */
    public static native void setPaths(String resourceRoot, String writableDir);

    /** The drawing surface exists (or changed) with this size in pixels; the first one starts the game. */
    public static native void surfaceCreated(int width, int height);

    /**
     * Runs one frame, {@code seconds} after the previous one (zero or less: 1/60 s). Returns false
     * once the game has ended: finish the activity and end the process.
     */
    public static native boolean drawFrame(float seconds);

    /** Touches: the pointer id and screen pixels, origin at the top left. */
    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    /** The back key went down. */
    public static native void keyBack();

    /** The activity paused. */
    public static native void pause();

    /** The activity resumed. */
    public static native void resume();
}
