// The embedded JVM is never destroyed (JNI cannot make a second one), so what it allocated is
// still held at exit; the leak checker of sanitizer builds is told so. Unused elsewhere
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer runtime looks for
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
