package gridlet.testing;

/** A class without a no-argument constructor. */
public final class NoDefault {
    public NoDefault(int value) {}

    public static void ping() {}
}
