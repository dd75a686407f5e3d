// The timer thread: every 100 ms it checks the deadline the engine armed
// and calls the engine's time-out when it has passed.
#pragma once

namespace corvan30 {

// Starts the thread; false when it cannot be started.
bool start_timer_thread();
// Ends the thread and waits until it has finished.
void stop_timer_thread();

}  // namespace corvan30
