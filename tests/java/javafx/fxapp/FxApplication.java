package fxapp;

import javafx.application.Application;
import javafx.application.Platform;
import javafx.stage.Stage;

/** A JavaFX application without main: the runtime starts it through its own helper. */
public class FxApplication extends Application {
  @Override
  public void start(Stage stage) {
    System.out.println("started " + getClass().getName() + " on " + Thread.currentThread().getName()
        + " with " + String.join(" ", getParameters().getRaw()));
    Platform.exit();
  }
}
