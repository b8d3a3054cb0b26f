package com.vantoro.Merrivale;

/**
 * The engine's entry points in libmerrivale.so. Loading this class loads the library.
 *
 * <p>Threads: every method may be called from any thread.
 *
 * <ul>
 *   <li>{@link #surfaceCreated} and {@link #drawFrame} run at once, on the calling thread, which must
 *       be the one whose GL context draws (the {@code GLSurfaceView} renderer's thread). {@link
 *       #setPaths} also runs at once. These three run one at a time: a call waits while another
 *       runs on a different thread.
 *   <li>The touches, {@link #keyBack}, {@link #pause} and {@link #resume}, and the native methods of
 *       the host classes (nativePlayMovieEnd, nativeCallback, nativeCloseApp, ...,
 *       audioPlayerDidFinishPlaying, audioRecorderDidFinishRecording), return at once: each event is
 *       queued, and the next {@link #drawFrame} handles the queue at its start, on the drawing thread,
 *       in the order the calls were made. So a UI thread may deliver touches as they come, without
 *       {@code queueEvent}. An event takes effect only in a frame: a call made while no frame is
 *       drawn waits until one is.
 *   <li>The library calls the host's static methods on the drawing thread, from inside a frame or a
 *       surface call. A host method must not call {@link #surfaceCreated}, {@link #drawFrame} or
 *       {@link #setPaths} back on that thread (such a call is logged and ignored); it may call any of
 *       the queued methods.
 * </ul>
 */
public final class MerrivaleEngine {
    static {
        System.loadLibrary("merrivale");
    }

    private MerrivaleEngine() {}

    /**
     * Before the first surface: where the packaged files are, and a writable directory. Runs at once.
     * The resource root is a folder or {@code ARCHIVE!/FOLDER/}, a folder inside a ZIP archive; on a
     * device, {@code getApplicationInfo().sourceDir + "!/assets/"} reads the files straight from the
     * installed APK, with nothing copied out. A root that cannot be opened is logged on one line and
     * every packaged file is then missing.
     */
    public static native void setPaths(String resourceRoot, String writableDir);

    /**
     * The drawing surface exists (or changed) with this size in pixels; the first one starts the game.
     * Runs at once, on the drawing thread.
     */
    public static native void surfaceCreated(int width, int height);

    /**
     * Runs one frame, {@code seconds} after the previous one (zero or less: 1/60 s), on the drawing
     * thread; it starts with the events queued since the last one. Returns false once the game has
     * ended: finish the activity and end the process.
     */
    public static native boolean drawFrame(float seconds);

    /** Touches: the pointer id and screen pixels, origin at the top left. Queued for the next frame. */
    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    /** The back key went down. Queued for the next frame. */
    public static native void keyBack();

    /** The activity paused. Queued for the next frame. */
    public static native void pause();

    /** The activity resumed. Queued for the next frame. */
    public static native void resume();
}
