package org.abchatch.tour;

import java.io.IOException;
import java.io.OutputStream;

/** Writes to the console and keeps a copy. */
final class TeeStream extends OutputStream {
    private final OutputStream console;
    private final OutputStream copy;

    TeeStream(OutputStream console, OutputStream copy) {
        this.console = console;
        this.copy = copy;
    }

    @Override
    public synchronized void write(int b) throws IOException {
        console.write(b);
        copy.write(b);
    }

    @Override
    public synchronized void write(byte[] bytes, int offset, int length) throws IOException {
        console.write(bytes, offset, length);
        copy.write(bytes, offset, length);
    }

    @Override
    public void flush() throws IOException {
        console.flush();
        copy.flush();
    }
}
