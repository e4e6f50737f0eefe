import java.nio.file.Files;
import java.nio.file.Path;

/**
 * A service's main class without stop(): main runs until the file that the variable
 * ZEMRA_SERVICE_RELEASE names exists.
 */
public class NoStopApp {
    public static void main(String[] args) throws InterruptedException {
        ServiceApp.record("main " + String.join(" ", args));
        Path release = Path.of(System.getenv("ZEMRA_SERVICE_RELEASE"));
        while (!Files.exists(release)) {
            Thread.sleep(20);
        }
        ServiceApp.record("main returns");
    }
}
