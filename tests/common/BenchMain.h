#pragma once
// What the benchmarks' main offers the benchmarks.

// Whether the benchmarks run in their shortest form (the environment variable BENCH_SHORTEST set,
// as the test command runs every benchmark once, to see that it still starts and completes):
// each benchmark then runs one pass, and one whose pass takes long chooses less work here (fewer
// fixed iterations, a shorter run, a smaller image). Its figures then mean nothing. Read at
// registration too, before main starts.
bool BenchShortest();
