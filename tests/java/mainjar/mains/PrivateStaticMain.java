package mains;

/** A static main(String[]) that is private: `java` takes it on no version. */
public class PrivateStaticMain {
  private static void main(String[] args) {
    System.out.println("private main");
  }
}
