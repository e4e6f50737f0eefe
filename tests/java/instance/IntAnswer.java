/** secondaryMain in the int form: a later start exits with what it returns. */
public class IntAnswer {
    public static void main(String[] args) throws InterruptedException {
        InstanceLog.runMain(args);
    }

    public static int secondaryMain(String[] args) {
        InstanceLog.recordCall("int", args);
        if (args.length > 0 && args[0].equals("throw")) throw new IllegalStateException("asked to");
        // Never answers: the start waits until the first instance ends (through System.exit:
        // this attached thread would keep the JVM from being destroyed).
        if (args.length > 0 && args[0].equals("hold")) {
            while (true) {
                try {
                    Thread.sleep(1000);
                } catch (InterruptedException e) {
                    // held all the same
                }
            }
        }
        return InstanceLog.answerOf(args);
    }
}
