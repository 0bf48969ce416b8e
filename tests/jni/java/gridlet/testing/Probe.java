package gridlet.testing;

import com.quorvane.testing.Journal;

/** Overloads and failures that show which method a call reached. */
public final class Probe {
    public Probe() {}

    public static void take(String value) {
        Journal.add("take(String " + value + ")");
    }

    public static void take(boolean value) {
        Journal.add("take(boolean " + value + ")");
    }

    public static void take(int value) {
        Journal.add("take(int " + value + ")");
    }

    public static boolean isLong(String value) {
        return value.length() > 3;
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    public void echo(String value) {
        Journal.add("echo(String " + value + ")");
    }

    public boolean failOnObject() {
        throw new UnsupportedOperationException("no answer on an object");
    }
}
