package gridlet.testing;

/** A class whose constructor throws. */
public final class Fragile {
    public Fragile() {
        throw new IllegalArgumentException("cannot be made");
    }
}
