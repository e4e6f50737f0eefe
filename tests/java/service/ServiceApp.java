import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.concurrent.CountDownLatch;

/**
 * A service's main class: main runs until stop() has been called. Each event is a line of
 * the file that the variable ZEMRA_SERVICE_RECORD names, so that a test can follow the run.
 */
public class ServiceApp {
    private static final CountDownLatch stopRequested = new CountDownLatch(1);

    static synchronized void record(String line) {
        try {
            Files.writeString(Path.of(System.getenv("ZEMRA_SERVICE_RECORD")), line + "\n",
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException e) {
            throw new RuntimeException(e);
        }
    }

    public static void main(String[] args) throws InterruptedException {
        record("main " + String.join(" ", args));
        Runtime.getRuntime().addShutdownHook(new Thread(() -> record("shutdown hook")));
        stopRequested.await();
        record("main returns");
    }

    public static void stop() {
        record("stop");
        stopRequested.countDown();
    }
}
