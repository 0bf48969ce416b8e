package com.quorvane.logger;

import com.quorvane.testing.Journal;

/** A logger plugin for tests and JNI runs: records the calls. */
public final class LoggerPlugin {
    public static void LogEvent(String eventName, String parameters) {
        Journal.add("LogEvent(" + eventName + ", " + parameters + ")");
    }

    public static void LogError(String message, String stack) {
        Journal.add("LogError(" + message + ", " + stack + ")");
    }
}
