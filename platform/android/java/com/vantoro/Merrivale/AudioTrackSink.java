package com.vantoro.Merrivale;

import android.media.AudioAttributes;
import android.media.AudioFormat;
import android.media.AudioManager;
import android.media.AudioTrack;
import android.util.Log;

/**
 * The device's speaker: an {@link AudioTrack} in streaming mode, 16-bit stereo at the mixer's rate,
 * its buffer the smallest the device allows. The pump writes half a buffer at a time, so one half
 * plays while the next is mixed. This is the only class of the engine that needs Android's own.
 */
public final class AudioTrackSink implements AudioSink {
    private static final String TAG = "merrivale";

    private final AudioTrack track;
    private final int framesPerWrite;

    private AudioTrackSink(AudioTrack track, int bufferFrames) {
        this.track = track;
        framesPerWrite = Math.max(1, bufferFrames / 2);
    }

    /**
     * A track at this rate (use {@link MerrivaleEngine#audioRate}), or null, logged, when the device
     * has none.
     */
    public static AudioTrackSink open(int sampleRate) {
        int channels = AudioFormat.CHANNEL_OUT_STEREO;
        int encoding = AudioFormat.ENCODING_PCM_16BIT;
        int bufferBytes = AudioTrack.getMinBufferSize(sampleRate, channels, encoding);
        if (bufferBytes <= 0) {
            Log.w(TAG, "no audio track plays 16-bit stereo at " + sampleRate + " Hz (" + bufferBytes
                    + "): the game is silent");
            return null;
        }
        AudioTrack track;
        try {
            track = new AudioTrack(
                    new AudioAttributes.Builder()
                            .setUsage(AudioAttributes.USAGE_GAME)
                            .setContentType(AudioAttributes.CONTENT_TYPE_SPEECH)
                            .build(),
                    new AudioFormat.Builder()
                            .setSampleRate(sampleRate)
                            .setEncoding(encoding)
                            .setChannelMask(channels)
                            .build(),
                    bufferBytes,
                    AudioTrack.MODE_STREAM,
                    AudioManager.AUDIO_SESSION_ID_GENERATE);
        } catch (IllegalArgumentException refused) {
            Log.w(TAG, "the audio track does not open: " + refused.getMessage() + ": the game is silent");
            return null;
        }
        if (track.getState() != AudioTrack.STATE_INITIALIZED) {
            track.release();
            Log.w(TAG, "the audio track does not initialise: the game is silent");
            return null;
        }
        return new AudioTrackSink(track, bufferBytes / 4);
    }

    @Override
    public int framesPerWrite() {
        return framesPerWrite;
    }

    @Override
    public void play() {
        track.play();
    }

    @Override
    public void write(short[] samples, int count) {
        int written = 0;
        while (written < count) {
            int taken = track.write(samples, written, count - written);
            if (taken < 0) throw new IllegalStateException("AudioTrack.write failed with " + taken);
            if (taken == 0) return; // the track stopped taking: this buffer is dropped
            written += taken;
        }
    }

    @Override
    public void pause() {
        track.pause();
    }

    @Override
    public void release() {
        track.release();
    }
}
