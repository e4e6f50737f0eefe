package mains;

/** An instance main whose class has no constructor the runtime may call. */
public class PrivateConstructorMain {
  private PrivateConstructorMain() {}

  void main() {
    System.out.println("never here");
  }
}
