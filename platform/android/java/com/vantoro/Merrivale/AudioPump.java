package com.vantoro.Merrivale;

/**
 * The thread that carries the game's sound to a sink: it loops filling a buffer with {@link
 * MerrivaleEngine#renderAudio} and writing it to the sink, whose blocking write paces the loop.
 * Paused, it pauses the sink and waits. It ends, releasing the sink, once stopped or once the game
 * has ended. Every call on the sink is made on this thread; {@link #pause}, {@link #resume} and
 * {@link #stop} only change the pump's state and return at once, so no caller (the UI thread, the
 * drawing thread) waits for the sink.
 */
final class AudioPump {
    private final AudioSink sink;
    private final Thread thread;
    private boolean paused; // guarded by this
    private boolean stopped; // guarded by this

    AudioPump(AudioSink sink) {
        this.sink = sink;
        thread = new Thread(this::pump, "merrivale-audio");
        thread.setDaemon(true);
    }

    void start() {
        thread.start();
    }

    synchronized void pause() {
        paused = true;
    }

    synchronized void resume() {
        paused = false;
        notifyAll();
    }

    synchronized void stop() {
        stopped = true;
        notifyAll();
    }

    private void pump() {
        short[] buffer = new short[2 * Math.max(1, sink.framesPerWrite())];
        boolean playing = false;
        try {
            while (true) {
                boolean pausing;
                synchronized (this) {
                    while (paused && !playing && !stopped) wait();
                    if (stopped) break;
                    pausing = paused;
                }
                if (pausing) {
                    sink.pause();
                    playing = false;
                    continue;
                }
                if (!playing) {
                    sink.play();
                    playing = true;
                }
                if (!MerrivaleEngine.renderAudio(buffer)) break;
                sink.write(buffer, buffer.length);
            }
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        } catch (RuntimeException failure) {
            System.err.println("merrivale: the sound stops: " + failure);
        } finally {
            sink.release();
        }
    }
}
