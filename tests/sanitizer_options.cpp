// Sanitizer defaults of every test program. GCC 12's LeakSanitizer on
// glibc 2.36 can record a bogus dynamic TLS block through its
// __tls_get_addr interceptor (Mesa's libraries take their TLS that way) and
// then crash while scanning it at exit; whether it does depends only on how
// the process's memory happens to lie, so a test program could fail for
// growing by one test. Not intercepting __tls_get_addr avoids it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// ThreadSanitizer's suppressions for Mesa's driver are tests/data/tsan_mesa.supp,
// which the ThreadSanitizer build hands its tests and the programs they start.
