package jarlib;

/** A class of the library jar that the main jar's manifest names in Class-Path. */
public class Library {
  public static String name() {
    return "jarlib";
  }
}
