/**
 * A service's main class whose name goes beyond ASCII. It records its run as ServiceApp does,
 * through ServiceApp itself, so that a test follows both by the same lines.
 */
class Dienstä {
    public static void main(String[] args) throws InterruptedException {
        ServiceApp.main(args);
    }

    public static void stop() {
        ServiceApp.stop();
    }
}
