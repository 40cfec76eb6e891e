#ifndef TRACEFIT_SUPPORT_HEAPPAGES_H
#define TRACEFIT_SUPPORT_HEAPPAGES_H

// A long trace fills tens of megabytes of fresh heap while it is read and
// fitted. On a virtual machine the first touch of every 4 KiB page costs
// microseconds of fault handling, serially while the file is read and in
// every thread while the stretches are fitted. This grows the heap once by
// a large step and asks the kernel to back that step with transparent huge
// pages (2 MiB), which takes most of those faults away.
//
// Linux with glibc only; elsewhere, under the sanitizers' own allocator, or
// where the kernel declines, nothing changes. Called once, at the start of
// a run: it changes where memory comes from, never what a run computes.
void backHeapWithLargePages();

#endif
