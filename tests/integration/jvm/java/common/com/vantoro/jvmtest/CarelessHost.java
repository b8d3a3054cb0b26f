package com.vantoro.jvmtest;

/** What the test host does wrong when told to, as a careless host might. */
public final class CarelessHost {
    /**
     * The exit dialog request calls the engine's frame and surface straight back, from inside the
     * frame that asked.
     */
    public static volatile boolean callBackOnDialog = false;

    private CarelessHost() {}
}
