package com.vantoro.jvmtest;

/** What the test host does wrong when told to, as a careless host might. */
public final class CarelessHost {
    /** The exit dialog request calls the engine's frame straight back, from inside the frame. */
    public static volatile boolean drawFrameOnDialog = false;

    private CarelessHost() {}
}
