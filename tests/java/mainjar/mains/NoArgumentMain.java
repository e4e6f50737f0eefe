package mains;

/** A static main without parameters. */
public class NoArgumentMain {
  static void main() {
    System.out.println("static main without arguments");
  }
}
