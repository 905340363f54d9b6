/*
 * Tries out thread creation through pthreads: one attribute object carries oneTBB's active stack
 * size, the first error code ends the loop, and cleanup runs before that code becomes an Error.
 */
#include "core/runs/thread_start.h"

#include <oneapi/tbb/global_control.h>
#include <pthread.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/text/error.h"

namespace lexoscope {

void CheckThreadsCanStart(unsigned threads) {
    const auto stackSize =
        oneapi::tbb::global_control::active_value(oneapi::tbb::global_control::thread_stack_size);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        throw std::bad_alloc();
    }
    int error = pthread_attr_setstacksize(&attributes, stackSize);
    std::vector<pthread_t> started;
    // With the room reserved up front, push_back cannot reallocate and throw while threads that
    // still need joining exist.
    started.reserve(threads);
    for (unsigned i = 0; i < threads && error == 0; ++i) {
        pthread_t thread{};
        error = pthread_create(
            &thread, &attributes, [](void*) -> void* { return nullptr; }, nullptr);
        if (error == 0) {
            started.push_back(thread);
        }
    }
    pthread_attr_destroy(&attributes);
    for (const pthread_t thread : started) {
        pthread_join(thread, nullptr);
    }
    if (error != 0) {
        // The message adds the calling thread to the count: threads = 7 is reported as 8.
        throw Error("Cannot start " + std::to_string(threads + 1) +
                    " threads to read the pages: " + std::strerror(error));
    }
}

}  // namespace lexoscope
