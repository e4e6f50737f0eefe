/** No secondaryMain: later starts are told that the application takes no arguments. */
public class NoAnswer {
    public static void main(String[] args) throws InterruptedException {
        InstanceLog.runMain(args);
    }
}
