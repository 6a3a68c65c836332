// Counts the program's C++ allocations while asked to: the global operator new is replaced.
#pragma once

namespace vx::test {

void StartCountingAllocations();
// Stops counting; returns how many allocations were made since the start.
long StopCountingAllocations();

}  // namespace vx::test
