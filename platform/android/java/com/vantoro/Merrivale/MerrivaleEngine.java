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
 *   <li>The sound has a thread of its own, the pump that {@link #startAudio} starts: it pulls the mix
 *       with {@link #renderAudio} and writes it to the sink. Neither the drawing thread nor the pump
 *       ever waits for the other's work: what a frame plays reaches the mixer through a briefly
 *       locked queue. {@link #startAudio}, {@link #stopAudio}, {@link #setAudioRate} and {@link
 *       #audioRate} return at once.
 * </ul>
 */
public final class MerrivaleEngine {
    static {
        System.loadLibrary("merrivale");
    }

    private static final Object audioLock = new Object();
    private static AudioPump pump; // guarded by audioLock
    private static boolean paused; // guarded by audioLock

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

    /** The activity paused: queued for the next frame; the pump pauses, silent within a buffer. */
    public static void pause() {
        nativePause();
        synchronized (audioLock) {
            paused = true;
            if (pump != null) pump.pause();
        }
    }

    /** The activity resumed: queued for the next frame; the sound goes on from where it paused. */
    public static void resume() {
        nativeResume();
        synchronized (audioLock) {
            paused = false;
            if (pump != null) pump.resume();
        }
    }

    /**
     * Before the first surface: the rate in Hz the host's sink plays at (8000 to 192000; 48000 when
     * never called). The game's sound is mixed at that rate from its start. Later, or outside that
     * range, the call is logged and changes nothing.
     */
    public static native void setAudioRate(int hz);

    /** The rate the game's sound is mixed at: the sink must play at it. */
    public static native int audioRate();

    /**
     * Fills the whole buffer with the next frames of the game's sound, interleaved stereo 16-bit at
     * {@link #audioRate}: silence before the game starts and after it ends. Returns false once the
     * game has ended. The pump calls it; calls from several threads take turns, each getting the next
     * part of the one stream. A null buffer is left alone and an odd-length one ends with a silent
     * sample, each logged the first time.
     */
    public static native boolean renderAudio(short[] buffer);

    /**
     * Starts the pump: a thread carrying the game's sound to the sink (on a device, {@link
     * AudioTrackSink}) until {@link #stopAudio} or the game's end; while the activity is paused it
     * is paused too. A pump started before stops. Returns at once.
     */
    public static void startAudio(AudioSink sink) {
        synchronized (audioLock) {
            if (pump != null) pump.stop();
            pump = new AudioPump(sink);
            if (paused) pump.pause();
            pump.start();
        }
    }

    /** The host finishes: the pump stops and releases its sink. Returns at once. */
    public static void stopAudio() {
        synchronized (audioLock) {
            if (pump != null) pump.stop();
            pump = null;
        }
    }

    private static native void nativePause();

    private static native void nativeResume();
}
