#pragma once

namespace lexoscope {

// The pool starts its threads from threads of its own, where a failure to
// start one cannot be caught and ends the process. So the run first starts
// as many threads as the pool will, with the pool's stack size, and lets
// them go once all are running: when the system has no room for them, that
// is an error of the run instead.
// threads: those the pool starts beside the calling thread. Throws Error.
void CheckThreadsCanStart(unsigned threads);

}  // namespace lexoscope
