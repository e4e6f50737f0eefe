package mains;

/** The superclass whose instance main the subclass inherits. */
public class MainBase {
  String name() {
    return "MainBase";
  }

  protected void main() {
    System.out.println("inherited main on " + name());
  }
}
