package jarapp;

/**
 * The main class of the main jars: it names its arguments, reaches the class of the library
 * that its manifest's Class-Path names, and says whether java.lang is open to it (Add-Opens).
 */
public class Main {
  public static void main(String[] args) {
    System.out.println("arguments " + String.join(" ", args));
    System.out.println("library " + jarlib.Library.name());
    boolean open;
    try {
      String.class.getDeclaredField("value").setAccessible(true);
      open = true;
    } catch (RuntimeException | NoSuchFieldException e) {
      open = false;
    }
    System.out.println("java.lang open " + open);
    System.err.println("main done");
  }
}
