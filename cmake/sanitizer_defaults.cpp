// Built into every program of a sanitized build: the defaults of the address sanitizer's runtime.
//
// The runtime can follow the thread-local blocks that the C library allocates for libraries loaded at run time, by
// hooking __tls_get_addr. To size a block it did not see allocated, it reads the sixteen bytes before it as the header
// that old C libraries kept there. Ours allocates those blocks with malloc, so the bytes are the sanitizer's own chunk
// header: whenever a small block lands sixteen bytes into a page (one in 128 of them), the leak checker scans a range
// made of those bits at exit and crashes ("Tracer caught signal 11"). The GL driver's shader compiler keeps such a
// block on the main thread, so any program that draws can fail this way, and which one does changes from run to run.
//
// Without the hook nothing is lost to the leak checker: it still scans each thread's static thread-local area, the
// thread's table of dynamic blocks hangs off it, and the blocks themselves are heap chunks that it follows.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
