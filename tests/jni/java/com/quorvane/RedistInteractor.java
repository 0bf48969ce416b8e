package com.quorvane;

import com.quorvane.testing.Journal;

/** An interactor for tests and JNI runs: instance methods that record the calls. */
public final class RedistInteractor {
    private static int made = 0;
    private final int number;

    public RedistInteractor() {
        number = ++made;
        Journal.add("new RedistInteractor #" + number);
    }

    public void OpenDebugRedistScreen() {
        Journal.add("#" + number + " OpenDebugRedistScreen()");
    }

    public void OpenRatingDialog(boolean showImmediate, String placement) {
        Journal.add("#" + number + " OpenRatingDialog(boolean " + showImmediate + ", String "
                + placement + ")");
    }

    public void OpenFeedback() {
        Journal.add("#" + number + " OpenFeedback()");
    }
}
