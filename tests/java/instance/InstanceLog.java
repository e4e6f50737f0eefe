import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

/**
 * What the single-instance fixtures share. The variable ZEMRA_INSTANCE_RECORD names a folder:
 * each event becomes a line of "calls" there (secondaryMain may be called before main), and
 * main ends once a file "release" appears, which it takes away (a restarted first instance
 * waits for one of its own), with System.exit of its first argument when it has one.
 */
final class InstanceLog {
    private static final Path folder = Path.of(System.getenv("ZEMRA_INSTANCE_RECORD"));

    private InstanceLog() {}

    static synchronized void record(String line) {
        try {
            Files.writeString(folder.resolve("calls"), line + "\n", StandardCharsets.UTF_8,
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException e) {
            throw new RuntimeException(e);
        }
    }

    /** "int [a] [] [b]": every argument in brackets, so that empty ones show. */
    static void recordCall(String form, String[] args) {
        StringBuilder line = new StringBuilder(form);
        for (String arg : args) line.append(" [").append(arg).append(']');
        record(line.toString());
    }

    static void runMain(String[] args) throws InterruptedException {
        record("main");
        while (!Files.exists(folder.resolve("release"))) Thread.sleep(10);
        try {
            Files.delete(folder.resolve("release"));
        } catch (IOException e) {
            throw new RuntimeException(e);
        }
        record("main ends");
        if (args.length > 0) System.exit(Integer.parseInt(args[0]));
    }

    /** The answer a start asks for: its last argument when that is a number, else 0. */
    static int answerOf(String[] args) {
        try {
            return args.length == 0 ? 0 : Integer.parseInt(args[args.length - 1]);
        } catch (NumberFormatException e) {
            return 0;
        }
    }
}
