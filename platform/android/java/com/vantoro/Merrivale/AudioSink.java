package com.vantoro.Merrivale;

/**
 * Where the game's sound goes: a device's audio track, or a test's recorder. Only the pump's own
 * thread calls these methods, one at a time, so a sink needs no locking of its own.
 */
public interface AudioSink {
    /** How many frames (one sample for each of the two channels) the pump renders for each write. */
    int framesPerWrite();

    /** Starts, or after {@link #pause} resumes, playing what is written. */
    void play();

    /**
     * Takes the first {@code count} samples of {@code samples}, interleaved stereo 16-bit. Blocks
     * until the sink has taken them all, which paces the pump at the sink's own rate.
     */
    void write(short[] samples, int count);

    /** Stops playing at once, keeping what was written for the next {@link #play}. */
    void pause();

    /** The pump has ended: frees what the sink holds. Nothing else is called after it. */
    void release();
}
