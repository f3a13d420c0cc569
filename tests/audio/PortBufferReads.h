#pragma once

// Reads of JACK port buffers in the test clients' process callbacks. Another client wrote the
// buffer earlier in the same cycle, and the server orders the two callbacks with futexes in its
// shared memory, which ThreadSanitizer cannot see. Under it these reads go unchecked: a report
// there would be wrong, and producing it takes longer than a cycle, which stalls the client.
#if defined(__SANITIZE_THREAD__)
#define PULSARO_TEST_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PULSARO_TEST_TSAN 1
#endif
#endif

#if PULSARO_TEST_TSAN
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
#endif

namespace pulsaro::test {

// Leaves this thread's reads unchecked for its lifetime (writes stay checked).
class TPortBufferReads {
  public:
#if PULSARO_TEST_TSAN
    TPortBufferReads() { AnnotateIgnoreReadsBegin(__FILE__, __LINE__); }
    ~TPortBufferReads() { AnnotateIgnoreReadsEnd(__FILE__, __LINE__); }
#else
    TPortBufferReads() = default;
#endif
    TPortBufferReads(const TPortBufferReads&) = delete;
    TPortBufferReads& operator=(const TPortBufferReads&) = delete;
};

} // namespace pulsaro::test
