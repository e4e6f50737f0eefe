import java.nio.file.Files;
import java.nio.file.Path;

/**
 * A service's main class without stop(): main runs until the file that the variable
 * ZEMRA_SERVICE_RELEASE names exists. Its shutdown hook records when the JVM ends.
 */
public class NoStopApp {
    public static void main(String[] args) throws InterruptedException {
        // Added before main says it runs: a test may stop the service as soon as it does.
        Runtime.getRuntime().addShutdownHook(new Thread(() -> ServiceApp.record("shutdown hook")));
        ServiceApp.record("main " + String.join(" ", args));
        Path release = Path.of(System.getenv("ZEMRA_SERVICE_RELEASE"));
        while (!Files.exists(release)) {
            Thread.sleep(20);
        }
        ServiceApp.record("main returns");
    }
}
