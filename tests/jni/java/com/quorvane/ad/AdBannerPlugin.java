package com.quorvane.ad;

import com.quorvane.testing.Journal;

/** A banner plugin for tests and JNI runs: shows nothing, records the calls. */
public final class AdBannerPlugin {
    public AdBannerPlugin() {
        Journal.add("new AdBannerPlugin");
    }

    public static void show(String unitId, int bottomOffset) {
        Journal.add("show(String " + unitId + ", int " + bottomOffset + ")");
    }

    public static void hide() {
        Journal.add("hide()");
    }
}
