package com.quorvane.support;

import com.quorvane.testing.Journal;

/** A support plugin for tests and JNI runs: records the calls. */
public final class KestrelAppSupportPlugin {
    public static void registerStartStopLoggingListener() {
        Journal.add("registerStartStopLoggingListener()");
    }

    public static void updatePlacement(String screen) {
        Journal.add("updatePlacement(String " + screen + ")");
    }

    public static void updateSoundIsOn(boolean isOn) {
        Journal.add("updateSoundIsOn(boolean " + isOn + ")");
    }

    public static void updateMusicIsOn(boolean isOn) {
        Journal.add("updateMusicIsOn(boolean " + isOn + ")");
    }
}
