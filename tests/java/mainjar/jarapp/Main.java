package jarapp;

/**
 * The main class of the main jars: it names its arguments, reaches the class of the library
 * that its manifest's Class-Path names, and says whether java.lang is open to it (Add-Opens).
 * It looks as its class is initialised: under `java -jar` that is after the manifest's
 * Add-Opens took hold and its Launcher-Agent-Class started.
 */
public class Main {
  private static final boolean JAVA_LANG_OPEN = javaLangOpen();

  static {
    System.out.println("main class initialised");
  }

  private static boolean javaLangOpen() {
    try {
      String.class.getDeclaredField("value").setAccessible(true);
      return true;
    } catch (RuntimeException | NoSuchFieldException e) {
      return false;
    }
  }

  public static void main(String[] args) {
    System.out.println("arguments " + String.join(" ", args));
    System.out.println("library " + jarlib.Library.name());
    System.out.println("java.lang open " + JAVA_LANG_OPEN);
    System.err.println("main done");
  }
}
