package jarapp;

/**
 * Loads a native library, a restricted method from Java 24 on: without native access enabled
 * for the class path (Enable-Native-Access: ALL-UNNAMED) the runtime warns on standard error.
 */
public class NativeMain {
  public static void main(String[] args) {
    try {
      System.loadLibrary("zemra-no-such-library");
    } catch (UnsatisfiedLinkError expected) {
      System.out.println("no such library");
    }
  }
}
