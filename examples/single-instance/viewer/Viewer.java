package viewer;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The example single-instance application: a "viewer" that opens the documents named on its
 * command line. Only the first start runs this class's main; every later start of the same
 * launcher hands its arguments to {@link #secondaryMain} of the running instance and exits
 * with what it returns.
 */
public class Viewer {
  private static final CountDownLatch quit = new CountDownLatch(1);
  private static final AtomicInteger openDocuments = new AtomicInteger();

  public static void main(String[] args) throws InterruptedException {
    System.out.println("Viewer running; start it again to open more documents, or with --quit");
    open(args, "command line");
    quit.await();  // a real application would run its window here
    System.out.println("Viewer ends with " + openDocuments.get() + " open document(s)");
  }

  /**
   * The arguments of a later start. Runs on a thread of its own while main runs. Its result
   * is the exit code of that later start.
   */
  public static int secondaryMain(String[] args) {
    if (args.length == 1 && args[0].equals("--quit")) {
      quit.countDown();
      return 0;
    }
    if (args.length == 1 && args[0].equals("--fail")) {
      throw new IllegalStateException("asked to fail");  // the later start exits with -1
    }
    open(args, "a later start");
    return openDocuments.get();
  }

  private static void open(String[] documents, String from) {
    for (String document : documents) {
      if (document.isEmpty()) continue;  // a later start without arguments sends one empty one
      openDocuments.incrementAndGet();
      System.out.println("Opening " + document + " (from " + from + ")");
    }
  }
}
