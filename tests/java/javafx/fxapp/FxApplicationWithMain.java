package fxapp;

import javafx.application.Application;
import javafx.application.Platform;
import javafx.stage.Stage;

/** A JavaFX application with a main of its own. */
public class FxApplicationWithMain extends Application {
  public static void main(String[] args) {
    System.out.println("main of the application");
    launch(args);
  }

  @Override
  public void start(Stage stage) {
    System.out.println("started on " + Thread.currentThread().getName());
    Platform.exit();
  }
}
