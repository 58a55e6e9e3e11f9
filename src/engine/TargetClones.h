#pragma once

// A function compiled for several instruction sets, the best chosen when the program starts
// (AVX-512, AVX2, the baseline). WebAssembly has one instruction set: the plain function.
#if defined(__EMSCRIPTEN__)
#define LJLAB_TARGET_CLONES
#else
#define LJLAB_TARGET_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif
