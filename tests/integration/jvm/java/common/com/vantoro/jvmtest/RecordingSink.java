package com.vantoro.jvmtest;

import com.vantoro.Merrivale.AudioSink;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The JVM's speaker: keeps what the pump writes (up to a minute), and paces it as a device's track
 * does, a write of n frames taking n frames' time. It notes a breach of the sink's contract: a call
 * from a second thread, a write while not playing, a call after release. It can stall its writes, as
 * a stuck device would, until let go.
 */
final class RecordingSink implements AudioSink {
    private static final int MOST_SECONDS = 60;

    private final int rate;
    private final int framesPerWrite;
    private final CountDownLatch released = new CountDownLatch(1);
    private final CountDownLatch stalled = new CountDownLatch(1);
    private short[] samples = new short[1 << 16];
    private int count; // samples kept
    private int writes;
    private boolean playing;
    private boolean paused; // paused by the pump, not yet played again
    private boolean stalling;
    private boolean stuck; // a write waits in a stall
    private Thread caller;
    private String breach = "";

    RecordingSink(int rate, int framesPerWrite) {
        this.rate = rate;
        this.framesPerWrite = framesPerWrite;
    }

    @Override
    public int framesPerWrite() {
        return framesPerWrite;
    }

    @Override
    public synchronized void play() {
        note("play");
        playing = true;
        paused = false;
    }

    @Override
    public void write(short[] frames, int length) {
        boolean stall;
        synchronized (this) {
            note("write");
            if (!playing) breach += " write while not playing;";
            int room = Math.min(length, 2 * rate * MOST_SECONDS - count);
            if (count + room > samples.length) {
                samples = Arrays.copyOf(samples, Math.max(2 * samples.length, count + room));
            }
            System.arraycopy(frames, 0, samples, count, room);
            count += room;
            writes++;
            stall = stalling;
            stuck = stall;
        }
        try {
            if (stall) stalled.await();
            synchronized (this) {
                stuck = false;
            }
            TimeUnit.NANOSECONDS.sleep(length / 2 * 1_000_000_000L / rate);
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    @Override
    public synchronized void pause() {
        note("pause");
        playing = false;
        paused = true;
    }

    @Override
    public synchronized void release() {
        note("release");
        playing = false;
        released.countDown();
    }

    // Each call comes from the one pump thread and none after release.
    private void note(String call) {
        if (caller == null) caller = Thread.currentThread();
        if (caller != Thread.currentThread()) breach += " " + call + " from a second thread;";
        if (released.getCount() == 0) breach += " " + call + " after release;";
    }

    /** From the next write on, each write waits until {@link #letGo}. */
    synchronized void stall() {
        stalling = true;
    }

    /** Whether a write waits in the stall now. */
    synchronized boolean isStuck() {
        return stuck;
    }

    void letGo() {
        synchronized (this) {
            stalling = false;
        }
        stalled.countDown();
    }

    synchronized boolean isPaused() {
        return paused;
    }

    synchronized int writes() {
        return writes;
    }

    synchronized short[] samples() {
        return Arrays.copyOf(samples, count);
    }

    synchronized String breach() {
        return breach;
    }

    boolean awaitRelease(long seconds) throws InterruptedException {
        return released.await(seconds, TimeUnit.SECONDS);
    }
}
