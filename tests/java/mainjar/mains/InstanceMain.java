package mains;

/** An instance main with the arguments, on an instance made by the no-argument constructor. */
public class InstanceMain {
  private final String made = "made";

  void main(String[] args) {
    System.out.println("instance main, " + made + ", arguments " + String.join(" ", args));
  }
}
