// System.out and System.err when "Log Size Limit" makes their files rotate: every write goes
// at once to the launcher, which puts it into the current file and begins a new one between
// two lines. The launcher defines this class in the JVM it creates and registers its native
// method; the build compiles it and puts its class file into the launcher.
package zemra.launcher;

final class LogStream extends java.io.OutputStream {
  private final long log;  // the launcher's file, which outlives the JVM

  LogStream(long log) {
    this.log = log;
  }

  @Override
  public void write(int b) throws java.io.IOException {
    write(log, new byte[] {(byte) b}, 0, 1);
  }

  @Override
  public void write(byte[] b, int off, int len) throws java.io.IOException {
    if (off < 0 || len < 0 || len > b.length - off) throw new IndexOutOfBoundsException();
    write(log, b, off, len);
  }

  private static native void write(long log, byte[] b, int off, int len)
      throws java.io.IOException;
}
