package com.quorvane.testing;

/** What the test plugins were asked, one line a call, for the tests to read back. */
public final class Journal {
    private static final StringBuilder lines = new StringBuilder();

    private Journal() {}

    public static synchronized void add(String line) {
        lines.append(line).append('\n');
        if (Boolean.getBoolean("gridlet.journal.echo")) {
            System.err.println("[java] " + line);
        }
    }

    /** Everything recorded since the last drain. */
    public static synchronized String drain() {
        String all = lines.toString();
        lines.setLength(0);
        return all;
    }
}
