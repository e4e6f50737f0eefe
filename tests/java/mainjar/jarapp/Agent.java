package jarapp;

import java.lang.instrument.Instrumentation;

/** A Launcher-Agent-Class: started before main, with the instrumentation. */
public class Agent {
  public static void agentmain(String options, Instrumentation instrumentation) {
    System.out.println("agent started, options " + options + ", instrumentation "
        + (instrumentation != null));
  }
}
