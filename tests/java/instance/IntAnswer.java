/** secondaryMain in the int form: a later start exits with what it returns. */
public class IntAnswer {
    public static void main(String[] args) throws InterruptedException {
        InstanceLog.runMain(args);
    }

    public static int secondaryMain(String[] args) {
        InstanceLog.recordCall("int", args);
        if (args.length > 0 && args[0].equals("throw")) throw new IllegalStateException("asked to");
        return InstanceLog.answerOf(args);
    }
}
