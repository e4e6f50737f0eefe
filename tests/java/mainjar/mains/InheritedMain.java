package mains;

/** A main class whose main, an instance main without parameters, comes from its superclass. */
public class InheritedMain extends MainBase {
  @Override
  String name() {
    return "InheritedMain";
  }
}
