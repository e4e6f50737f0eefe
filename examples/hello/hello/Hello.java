package hello;

/** The example application: says hello, names its runtime and repeats its arguments. */
public class Hello {
  public static void main(String[] args) {
    System.out.println(System.getProperty("hello.greeting", "Hello") + ", world!");
    System.out.println("Running on Java " + System.getProperty("java.version") + " ("
        + System.getProperty("java.vm.name") + ") from " + System.getenv("ZEMRA_JVM_HOME"));
    System.out.println("Heap limit: " + Runtime.getRuntime().maxMemory() / (1024 * 1024) + " MiB");
    for (String argument : args) {
      System.out.println("Argument: " + argument);
    }
  }
}
