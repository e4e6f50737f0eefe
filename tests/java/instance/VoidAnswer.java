/** secondaryMain in the void form: a later start exits with 0, before the call is made. */
public class VoidAnswer {
    public static void main(String[] args) throws InterruptedException {
        InstanceLog.runMain(args);
    }

    public static void secondaryMain(String[] args) {
        InstanceLog.recordCall("void", args);
        if (args.length > 0 && args[0].equals("throw")) throw new IllegalStateException("asked to");
    }
}
