package com.vantoro.jvmtest;

import com.vantoro.Merrivale.Merrivale;
import com.vantoro.Merrivale.MerrivaleEngine;
import com.vantoro.Merrivale.RecordManager;
import com.vantoro.nativetools.AndroidToolsForNative;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Random;
import java.util.function.BooleanSupplier;
import java.util.stream.Stream;

/**
 * Plays the library as an Android host would: the engine's entry points, the host classes' natives,
 * and the host methods the library calls back.
 *
 * <p>Usage: JvmHostDriver full|lacking|threads|audio. "full" runs with a host that has every method;
 * "lacking" with one whose activity has neither the exit dialog nor the network question; both call
 * everything on one thread. "threads" runs the full host with a second thread, as a UI thread, sending
 * input, lifecycle events and host callbacks while this one draws frames. "audio" runs the full host
 * with the engine's audio pump writing into a recording sink while this thread draws. Each needs its
 * own process:
 * the library launches once per process, and the host classes are fixed by name.
 */
public final class JvmHostDriver {
    private static final float FRAME = 1f / 60;
    private static final String MISSING = "jni:此方法不存在";
    private static final String HOME = "VTMainScene";

    private final int screenWidth;
    private final int screenHeight;
    private final List<String> log = new ArrayList<>();

    private JvmHostDriver(int screenWidth, int screenHeight) {
        this.screenWidth = screenWidth;
        this.screenHeight = screenHeight;
    }

    public static void main(String[] args) throws Exception {
        String host = args.length == 1 ? args[0] : "";
        Path writableDir = Files.createTempDirectory("merrivale-jvm");
        String writable = writableDir + "/";
        MerrivaleEngine.setPaths(System.getProperty("merrivale.resources", "Resources/"), writable);
        BridgeProbe.captureLog();
        int status = 0;
        try {
            if (host.equals("full")) {
                new JvmHostDriver(1920, 1080).playWithFullHost(writable);
            } else if (host.equals("lacking")) {
                new JvmHostDriver(1280, 768).playWithLackingHost();
            } else if (host.equals("threads")) {
                new JvmHostDriver(1920, 1080).playFromTwoThreads();
            } else if (host.equals("audio")) {
                new JvmHostDriver(1920, 1080).playWithSound();
            } else {
                throw new IllegalArgumentException("usage: JvmHostDriver full|lacking|threads|audio");
            }
            System.out.println("PASS " + host);
        } catch (Throwable failure) {
            failure.printStackTrace();
            status = 1;
        }
        removeTree(writableDir);
        System.exit(status);
    }

    private static void removeTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path path : (Iterable<Path>) paths.sorted(Comparator.reverseOrder())::iterator) {
                Files.delete(path);
            }
        }
    }

    // A host with every method: intro video, home, exit dialog cancelled, a panel button, closed.
    private void playWithFullHost(String writable) throws IOException {
        MerrivaleEngine.surfaceCreated(screenWidth, screenHeight);
        check(HostLog.calls().equals(List.of("Q.sendMSG_PlayVedio()")), "launching asks the host for the intro video");
        frames(30);
        check(BridgeProbe.runningLayer().isEmpty(), "no scene runs while the video plays");
        MerrivaleEngine.surfaceCreated(screenWidth, screenHeight);
        MerrivaleEngine.pause();
        MerrivaleEngine.resume();
        frames(2);
        check(HostLog.count("Q.sendMSG_PlayVedio()") == 1 && BridgeProbe.runningLayer().isEmpty(),
                "a second surface and a trip to the background do not launch again");
        check(logged("##applicationDidEnterBackground") && logged("##applicationWillEnterForeground"),
                "pause and resume reach the application");

        AndroidToolsForNative.nativePlayMovieEnd();
        frames(1);
        check(logged("########ANDROIDPlayMovie  removeMoviePlayer"), "nativePlayMovieEnd reaches the movie bridge");
        check(framesUntil(() -> BridgeProbe.runningLayer().equals(HOME), 5), "the home scene runs after the video");
        frames(40);  // the panel springs up

        MerrivaleEngine.keyBack();
        frames(1);
        check(HostLog.last().equals("Q.sendMSG_ColoseAPPDialog()"), "the back key asks the host for its exit dialog");
        AndroidToolsForNative.nativeCancleCloseApp();
        Merrivale.nativecancleCloseApp();
        Merrivale.nativeisPad(true);
        frames(5);
        check(BridgeProbe.runningLayer().equals(HOME), "cancelling the dialog leaves the home scene running");

        readOneWordWithTheLion(writable);

        float[] park = panelButton(103);
        MerrivaleEngine.touchBegan(1, park[0], park[1]);
        frames(1);
        MerrivaleEngine.touchMoved(1, park[0] + 3, park[1] - 3);
        frames(1);
        MerrivaleEngine.touchEnded(1, park[0] + 3, park[1] - 3);
        check(framesUntil(() -> BridgeProbe.runningLayer().equals("SKLoading"), 10),
                "a tap on the park button, in screen pixels, opens the loader");
        check(logged("clicked tag:103 ,"), "the button logs its tag");
        check(framesUntil(() -> BridgeProbe.runningLayer().equals("SKTakePhoto"), 60),
                "which fades to the character choice");

        callTheRestOfTheHostTable(writable);
        check(!logged(MISSING), "the full host has every method the library called");
        check(!loggedPart("missing file: ") && !loggedPart("resources root"),
                "every packaged file the scenes asked for was read from the resources root");

        AndroidToolsForNative.nativeCloseApp();
        check(!MerrivaleEngine.drawFrame(FRAME), "nativeCloseApp ends the director");
        check(BridgeProbe.runningLayer().isEmpty(), "no scene runs after the end");
    }

    // Home, the follow-read menu and the lion: one whole word through the host's player and recorder,
    // each of its reports coming back through the native entries, then back home.
    private void readOneWordWithTheLion(String writable) throws IOException {
        tap(panelButton(105));
        check(framesUntil(() -> BridgeProbe.runningLayer().equals("SKFollowReadMenu"), 90),
                "the follow-read button opens the menu through the loader");

        String voice = writable + "tempoutputwavfile.wav";
        float[] lion = onScreen(10, "the menu's lion");
        MerrivaleEngine.touchBegan(2, lion[0], lion[1]);
        frames(1);
        check(HostLog.last().equals("M.playVoice(" + voice + ")"),
                "choosing the lion has the host play the introduction in the lion's voice");
        byte[] wav = Files.readAllBytes(Path.of(voice));
        check(wav.length > 44 && new String(wav, 0, 4).equals("RIFF") && new String(wav, 8, 4).equals("WAVE"),
                "the changed voice is a WAV file");
        MerrivaleEngine.touchEnded(2, lion[0], lion[1]);
        check(framesUntil(() -> BridgeProbe.runningLayer().equals("SKFollowRead"), 5), "the follow-read scene runs");

        int before = HostLog.calls().size();
        RecordManager.audioPlayerDidFinishPlaying();
        frames(1);
        check(HostLog.calls().subList(before, HostLog.calls().size()).equals(List.of("R.foceExit()", "M.playVoice(" + voice + ")")),
                "the introduction's end: the host is stopped, then plays the first word");
        RecordManager.audioPlayerDidFinishPlaying();
        frames(1);
        check(HostLog.last().equals("M.startRecord()"), "the word's end: the host records the child");
        int recorded = HostLog.calls().size();
        RecordManager.audioRecorderDidFinishRecording();
        frames(1);
        check(HostLog.calls().size() == recorded, "the recording's end: the lion waits, asking nothing");

        MerrivaleEngine.keyBack();
        check(framesUntil(() -> BridgeProbe.runningLayer().equals("SKFollowReadMenu"), 5)
                        && HostLog.last().equals("R.foceExit()"),
                "then the back key stops the host and goes back to the menu");
        MerrivaleEngine.keyBack();
        check(framesUntil(() -> BridgeProbe.runningLayer().equals(HOME), 5), "and the menu's back key goes home");
        frames(40);  // the panel springs up
    }

    private void tap(float[] at) {
        MerrivaleEngine.touchBegan(1, at[0], at[1]);
        frames(1);
        MerrivaleEngine.touchEnded(1, at[0], at[1]);
        frames(1);
    }

    // The host calls of later scenes, each through the library's own caller.
    private void callTheRestOfTheHostTable(String writable) {
        check(BridgeProbe.askIsNetWork() && HostLog.last().equals("Q.isNetWork()"), "isNetWork: the host's true");
        check(BridgeProbe.askIsNetWorkFromNewThread(), "a native thread is attached and finds the host's classes");
        check(BridgeProbe.askIsAppInstalled(AndroidToolsForNative.INSTALLED)
                        && !BridgeProbe.askIsAppInstalled("com.vantoro.other")
                        && HostLog.last().equals("A.isAppInstalled(com.vantoro.other)"),
                "isAppInstalled passes the package name and returns the host's answer");

        check(!BridgeProbe.askIsAppInstalled(AndroidToolsForNative.THROWS), "a host method that throws answers false");
        check(logged("jni: com/vantoro/nativetools/AndroidToolsForNative.isAppInstalled(Ljava/lang/String;)Z"
                        + " threw an exception"),
                "the exception is logged");
        check(BridgeProbe.askIsNetWork(), "and cleared: the next call works");

        BridgeProbe.reportCantOpenScene(0);
        check(HostLog.last().equals("Q.sendMSG_CantOpenScene(0)") && logged("jni:jni-java \u05B4执行完毕！"),
                "the integer call passes its value and logs its completion");

        String json = "{\"appname\":\"游乐园 🎠\",\"downurl\":\"http://x/a.apk\",\"apppackage\":\"com.x\"}";
        BridgeProbe.sendDownApp(json);
        check(HostLog.last().equals("Q.sendMSG_downApp(" + json + ")"),
                "a text argument arrives as the same Java string, outside the basic plane too");

        BridgeProbe.reportPageView("unit");
        check(HostLog.last().equals("Q.sendMSG_UmengAnalytics(unit,1)"), "the analytics call passes a text and an int");

        String voice = writable + "tempoutputwavfile.wav";
        BridgeProbe.playVoice(voice);
        check(HostLog.last().equals("M.playVoice(" + voice + ")"), "playVoice reaches the main class with its path");
        BridgeProbe.startRecord();
        check(HostLog.last().equals("M.startRecord()"), "startRecord reaches the main class");
        BridgeProbe.foceExit();
        check(HostLog.last().equals("R.foceExit()"), "foceExit reaches the record manager");

        int callsBefore = HostLog.calls().size();
        BridgeProbe.callWithWrongArgument();
        check(HostLog.calls().size() == callsBefore && loggedPart("cannot be called with these 1 arguments"),
                "arguments that do not fit the signature are refused and logged");

        RecordManager.audioPlayerDidFinishPlaying();
        RecordManager.audioRecorderDidFinishRecording();
        frames(2);
        check(BridgeProbe.runningLayer().equals("SKTakePhoto"), "playback and recording ends without a follow-read scene do nothing");
    }

    // A host without the exit dialog and the network question: logged, and the game carries on.
    private void playWithLackingHost() {
        MerrivaleEngine.surfaceCreated(screenWidth, screenHeight);
        check(HostLog.calls().equals(List.of("Q.sendMSG_PlayVedio()")), "launching asks the host for the intro video");
        Merrivale.nativeCallback();
        frames(1);
        check(logged("--------Merrivale_nativeCallback!!") && BridgeProbe.runningLayer().equals(HOME),
                "nativeCallback runs a new home scene");
        frames(40);

        MerrivaleEngine.keyBack();
        frames(1);
        check(logged(MISSING), "the back key's missing exit dialog is logged \"" + MISSING + "\"");
        check(HostLog.calls().size() == 1, "and nothing reaches the host");
        frames(5);
        check(BridgeProbe.runningLayer().equals(HOME), "the home scene carries on");
        // The engine takes a cancelled touch as its end, so this one presses the button too.
        float[] park = panelButton(103);
        MerrivaleEngine.touchBegan(3, park[0], park[1]);
        frames(1);
        MerrivaleEngine.touchCancelled(3, park[0], park[1]);
        check(framesUntil(() -> BridgeProbe.runningLayer().equals("SKLoading"), 10) && logged("clicked tag:103 ,"),
                "and still answers a touch (a cancelled one, taken as its end)");

        log.clear();
        check(!BridgeProbe.askIsNetWork() && logged(MISSING), "a missing isNetWork answers false and is logged");

        Merrivale.nativecloseApp();
        check(!MerrivaleEngine.drawFrame(FRAME), "nativecloseApp ends the director");
    }

    // A UI thread sends what a device's UI thread delivers while this thread draws: each event takes
    // effect at the start of a frame, in the order it was sent, and none is lost.
    private void playFromTwoThreads() throws InterruptedException {
        MerrivaleEngine.surfaceCreated(screenWidth, screenHeight);
        whileDrawing(AndroidToolsForNative::nativePlayMovieEnd);
        check(framesUntil(() -> BridgeProbe.runningLayer().equals(HOME), 5), "the video's end from the UI thread runs the home scene");
        frames(40);

        MerrivaleEngine.keyBack();
        MerrivaleEngine.pause();
        check(HostLog.count("Q.sendMSG_ColoseAPPDialog()") == 0 && !logged("##applicationDidEnterBackground"),
                "an event sent between frames waits for the next frame");
        frames(1);
        check(HostLog.last().equals("Q.sendMSG_ColoseAPPDialog()") && logged("##applicationDidEnterBackground"),
                "and takes effect at its start");
        MerrivaleEngine.resume();
        AndroidToolsForNative.nativeCancleCloseApp();
        frames(1);

        CarelessHost.callBackOnDialog = true;
        MerrivaleEngine.keyBack();
        frames(1);
        CarelessHost.callBackOnDialog = false;
        AndroidToolsForNative.nativeCancleCloseApp();
        frames(1);
        check(logged("drawFrame was called from inside the engine's own call to the host: ignored")
                        && logged("surfaceCreated was called from inside the engine's own call to the host: ignored"),
                "a host method that calls the frame or the surface from inside a frame is refused, not left waiting for itself");

        float[] park = panelButton(103);
        whileDrawing(() -> {
            MerrivaleEngine.touchBegan(1, park[0], park[1]);
            MerrivaleEngine.touchMoved(1, park[0] + 3, park[1] - 3);
            MerrivaleEngine.touchEnded(1, park[0] + 3, park[1] - 3);
        });
        check(framesUntil(() -> BridgeProbe.runningLayer().equals("SKLoading"), 10) && logged("clicked tag:103 ,"),
                "a tap sent from the UI thread presses the button");
        frames(30);

        int[] pauses = {0};
        whileDrawing(() -> sendRandomEvents(20000, pauses));
        frames(2);
        log.addAll(Arrays.asList(BridgeProbe.takeLog()));
        List<String> lifecycle = new ArrayList<>();
        for (String line : log) {
            if (line.equals("##applicationDidEnterBackground") || line.equals("##applicationWillEnterForeground")) {
                lifecycle.add(line);
            }
        }
        boolean alternating = lifecycle.size() == 2 * (pauses[0] + 1);
        for (int i = 0; alternating && i < lifecycle.size(); i++) {
            alternating = lifecycle.get(i).equals(i % 2 == 0 ? "##applicationDidEnterBackground" : "##applicationWillEnterForeground");
        }
        check(pauses[0] > 0 && alternating, "every one of " + pauses[0] + " pauses and resumes sent among 20000 events"
                + " from the UI thread arrived, in order");

        for (int i = 0; i < 70000; i++) MerrivaleEngine.touchMoved(9, 1, 1);
        frames(1);
        check(loggedPart("host events: the queue is full"), "a host that floods the queue between frames is told, and the frame goes on");

        whileDrawing(AndroidToolsForNative::nativeCloseApp);
        check(!MerrivaleEngine.drawFrame(FRAME), "nativeCloseApp from the UI thread ends the director");
    }

    // The game's sound as a device's audio thread carries it: the pump pulls the mix at a rate the
    // host chose and writes it into a sink that plays in real time, while this thread draws; the home
    // scene's spoken title comes out of it, whole and at its level, across a pause.
    private void playWithSound() throws InterruptedException {
        short[] early = filled(8);
        check(MerrivaleEngine.renderAudio(early) && isSilent(early), "before the game starts renderAudio fills silence");
        short[] odd = filled(5);
        check(MerrivaleEngine.renderAudio(null) && MerrivaleEngine.renderAudio(odd) && isSilent(odd),
                "a null buffer is left alone, an odd one filled to its last sample");
        check(loggedPart("renderAudio: the buffer is null") && loggedPart("renderAudio: the buffer's length 5 is odd"),
                "and each is logged");
        for (int refused : new int[] {0, 7999, 192001, -44100}) MerrivaleEngine.setAudioRate(refused);
        check(MerrivaleEngine.audioRate() == 48000 && loggedPart("setAudioRate(7999) is outside 8000..192000 Hz")
                        && loggedPart("setAudioRate(192001) is outside") && loggedPart("setAudioRate(-44100) is outside"),
                "a rate outside 8000..192000 Hz is refused and logged; the default stays");
        int rate = 44100;
        MerrivaleEngine.setAudioRate(rate);
        check(MerrivaleEngine.audioRate() == rate, "a rate set before the start is taken");

        RecordingSink sink = new RecordingSink(rate, rate / 100);
        MerrivaleEngine.startAudio(sink);
        MerrivaleEngine.surfaceCreated(screenWidth, screenHeight);
        MerrivaleEngine.setAudioRate(48000);
        check(MerrivaleEngine.audioRate() == rate && loggedPart("setAudioRate(48000) after the game started"),
                "a rate set after the start is refused and logged");
        // During the intro video (going to the background stops the game's effects, so the pause
        // comes before the title is spoken).
        check(framesUntil(() -> sink.writes() > 0, 600), "the pump writes while the frames are drawn");
        MerrivaleEngine.pause();
        check(framesUntil(sink::isPaused, 600), "pause() pauses the sink, on the pump's thread");
        int writes = sink.writes();
        framesUntil(() -> false, 20);
        check(sink.writes() == writes, "while paused nothing is pumped, and the frames go on");
        sink.stall();
        MerrivaleEngine.resume();
        check(framesUntil(sink::isStuck, 600), "resume() resumes the pump");
        framesUntil(() -> false, 20);
        MerrivaleEngine.pause();
        MerrivaleEngine.resume();
        check(sink.isStuck(), "a sink that stalls holds up neither the frames nor pause() and resume()");
        sink.letGo();

        AndroidToolsForNative.nativePlayMovieEnd();
        check(framesUntil(() -> BridgeProbe.runningLayer().equals(HOME), 5), "the home scene runs after the video");
        short[] title = BridgeProbe.decodedSound("unittitle.wav", rate);
        check(title != null && title.length > 0, "the home scene's title decodes");
        int titleStart = firstLoud(title, title.length);
        check(framesUntil(() -> {
            short[] pumped = sink.samples();
            int start = firstLoud(pumped, pumped.length);
            return start >= 0 && pumped.length >= start - titleStart + title.length + 2 * rate;
        }, 1200), "the pump carries the home scene's title, spoken as it comes on");
        heardAtItsLevel(sink.samples(), title, titleStart);

        AndroidToolsForNative.nativeCloseApp();
        check(!MerrivaleEngine.drawFrame(FRAME), "nativeCloseApp ends the director");
        check(sink.awaitRelease(60), "the game's end stops the pump, which releases its sink");
        short[] late = filled(6);
        check(!MerrivaleEngine.renderAudio(late) && isSilent(late), "after the end renderAudio fills silence and says so");
        check(sink.breach().isEmpty(), "the pump called the sink from its one thread, writing only while playing" + sink.breach());
    }

    // The title's samples in the pumped sound: aligned on their first loud sample, within a few
    // milliseconds either way, the pumped stretch correlates with them almost exactly and has their
    // level within 1 dB.
    private void heardAtItsLevel(short[] pumped, short[] title, int titleStart) {
        int pumpedStart = firstLoud(pumped, pumped.length);
        double best = -1;
        int bestAt = -1;
        for (int shift = -256; shift <= 256; shift++) {
            int at = pumpedStart - titleStart + 2 * shift;
            if (at < 0 || at + title.length > pumped.length) continue;
            double correlation = correlation(pumped, at, title);
            if (correlation > best) {
                best = correlation;
                bestAt = at;
            }
        }
        check(best > 0.99, "the pumped sound holds the home scene's title (correlation " + best + ")");
        double decibels = 20 * Math.log10(rms(pumped, bestAt, title.length) / rms(title, 0, title.length));
        check(Math.abs(decibels) < 1, "at its own level (" + decibels + " dB)");
    }

    private static double correlation(short[] signal, int at, short[] pattern) {
        double product = 0;
        double signalEnergy = 0;
        double patternEnergy = 0;
        for (int i = 0; i < pattern.length; i++) {
            double a = signal[at + i];
            double b = pattern[i];
            product += a * b;
            signalEnergy += a * a;
            patternEnergy += b * b;
        }
        return signalEnergy > 0 && patternEnergy > 0 ? product / Math.sqrt(signalEnergy * patternEnergy) : 0;
    }

    private static double rms(short[] samples, int at, int length) {
        double energy = 0;
        for (int i = at; i < at + length; i++) energy += (double) samples[i] * samples[i];
        return Math.sqrt(energy / length);
    }

    // The first sample of the first frame with a loud sample, or -1.
    private static int firstLoud(short[] samples, int length) {
        for (int i = 0; i < length; i++) {
            if (Math.abs(samples[i]) > 1000) return i - i % 2;
        }
        return -1;
    }

    private static short[] filled(int length) {
        short[] buffer = new short[length];
        Arrays.fill(buffer, (short) 7);
        return buffer;
    }

    private static boolean isSilent(short[] buffer) {
        for (short sample : buffer) {
            if (sample != 0) return false;
        }
        return true;
    }

    // Touches anywhere on the screen with four pointers, the back key, the host table's callbacks and
    // pauses each followed by its resume, in a random order, now and then giving the drawing thread a
    // moment. `pauses[0]` counts the pauses sent.
    private void sendRandomEvents(int count, int[] pauses) {
        Random random = new Random(11);
        for (int i = 0; i < count; i++) {
            int id = random.nextInt(4);
            float x = random.nextFloat() * screenWidth;
            float y = random.nextFloat() * screenHeight;
            switch (random.nextInt(12)) {
                case 0, 1, 2 -> MerrivaleEngine.touchBegan(id, x, y);
                case 3, 4, 5 -> MerrivaleEngine.touchMoved(id, x, y);
                case 6, 7 -> MerrivaleEngine.touchEnded(id, x, y);
                case 8 -> MerrivaleEngine.touchCancelled(id, x, y);
                case 9 -> {
                    MerrivaleEngine.pause();
                    MerrivaleEngine.resume();
                    pauses[0]++;
                }
                case 10 -> MerrivaleEngine.keyBack();
                default -> {
                    switch (random.nextInt(6)) {
                        case 0 -> AndroidToolsForNative.nativeCancleCloseApp();
                        case 1 -> Merrivale.nativecancleCloseApp();
                        case 2 -> Merrivale.nativeisPad(random.nextBoolean());
                        case 3 -> RecordManager.audioPlayerDidFinishPlaying();
                        case 4 -> RecordManager.audioRecorderDidFinishRecording();
                        default -> Merrivale.nativeCallback();
                    }
                }
            }
            if (i % 64 == 0) sleepBriefly();
        }
    }

    private static void sleepBriefly() {
        try {
            Thread.sleep(1);
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    // Runs `uiWork` on a second thread while this one draws frames, until it is done; its failure is this one's.
    private void whileDrawing(Runnable uiWork) throws InterruptedException {
        Throwable[] failure = {null};
        Thread ui = new Thread(() -> {
            try {
                uiWork.run();
            } catch (Throwable thrown) {
                failure[0] = thrown;
            }
        }, "ui");
        ui.start();
        while (ui.isAlive()) {
            if (!MerrivaleEngine.drawFrame(FRAME)) break;
        }
        ui.join();
        if (failure[0] != null) throw new AssertionError("the UI thread failed", failure[0]);
    }

    // The centre of a home panel button in screen pixels (origin at the top left).
    private float[] panelButton(int tag) {
        return onScreen(tag, "panel button " + tag);
    }

    // The centre of the running scene's first visible node with that tag, in screen pixels.
    private float[] onScreen(int tag, String what) {
        float[] design = BridgeProbe.nodeCentre(tag);
        check(design != null, what + " is on the stage");
        return new float[] {design[0] * screenWidth / 1280f, (768 - design[1]) * screenHeight / 768f};
    }

    private void frames(int count) {
        for (int i = 0; i < count; i++) {
            if (!MerrivaleEngine.drawFrame(FRAME)) throw new AssertionError("the director ended unexpectedly");
        }
    }

    // Frames a frame interval apart, as a device draws them, so pictures decoding on the library's
    // threads arrive after as many frames as on a device.
    private boolean framesUntil(BooleanSupplier condition, int most) {
        for (int i = 0; i < most && !condition.getAsBoolean(); i++) {
            frames(1);
            try {
                Thread.sleep(1000 / 60);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
        return condition.getAsBoolean();
    }

    // Whether the library logged exactly this line.
    private boolean logged(String line) {
        log.addAll(Arrays.asList(BridgeProbe.takeLog()));
        return log.contains(line);
    }

    private boolean loggedPart(String part) {
        log.addAll(Arrays.asList(BridgeProbe.takeLog()));
        return log.stream().anyMatch(line -> line.contains(part));
    }

    private void check(boolean condition, String what) {
        if (!condition) {
            throw new AssertionError(what + "\n  host calls: " + HostLog.calls() + "\n  library log: " + log);
        }
        System.out.println("ok   " + what);
    }
}
