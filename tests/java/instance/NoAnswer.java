/** No secondaryMain: later starts get no answer and take the first instance's exit code. */
public class NoAnswer {
    public static void main(String[] args) throws InterruptedException {
        InstanceLog.runMain(args);
    }
}
