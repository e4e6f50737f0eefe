package ticker;

import java.time.LocalTime;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The example service: writes a line every few seconds until it is asked to stop.
 *
 * <p>The launcher calls {@link #main} once when the service starts and {@link #stop} (on a
 * thread of its own) when the service manager asks the service to stop. The service has
 * stopped when main returns.
 */
public class Ticker {
  private static final CountDownLatch stopRequested = new CountDownLatch(1);

  public static void main(String[] args) throws InterruptedException {
    // The last argument is the service's name, appended by the launcher.
    System.out.println("Ticker started with arguments " + Arrays.toString(args));
    Runtime.getRuntime()
        .addShutdownHook(new Thread(() -> System.out.println("Ticker: shutdown hook ran")));
    int ticks = 0;
    while (!stopRequested.await(2, TimeUnit.SECONDS)) {
      System.out.println("tick " + ++ticks + " at " + LocalTime.now().withNano(0));
    }
    System.out.println("Ticker: stop requested after " + ticks + " ticks, cleaning up");
    // Close files, finish requests, ... here. When main returns, the service has stopped.
  }

  /** Called by the launcher on a stop request; may be called more than once. */
  public static void stop() {
    System.out.println("Ticker: stop() called");
    stopRequested.countDown();
  }
}
