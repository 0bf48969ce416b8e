package com.quorvane.consent;

import com.quorvane.testing.Journal;

/** A consent plugin for tests and JNI runs: answers what it is told to, records the calls. */
public final class ConsentPlugin {
    private static boolean showOnUi = true;

    public ConsentPlugin() {
        Journal.add("new ConsentPlugin");
    }

    public static void setShowOnUi(boolean value) {
        showOnUi = value;
    }

    public static boolean shouldShowOnUi() {
        Journal.add("shouldShowOnUi()");
        return showOnUi;
    }

    public static void showConsent() {
        Journal.add("showConsent()");
    }

    public static void requestConsent() {
        Journal.add("requestConsent()");
    }
}
