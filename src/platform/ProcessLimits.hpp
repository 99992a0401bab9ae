#pragma once

#include <cstdint>
#include <string>

// The limits a launcher, a container or `ulimit` puts on the process — its address space
// (`ulimit -v`) and the tasks its user may run (`ulimit -u`) — and the game fitted to them before
// any window, GL driver or sound thread starts. Mesa's software renderer starts a thread per core
// in each GL context, and waits for ever for one it could not make; each thread also takes a
// stack, and a heap arena, of address space. Under a limit the game asks for fewer, or says in one
// line that it cannot start.

// The tasks the game starts besides its main thread and the renderer's, as measured on Debian 12:
// the sound's mixer and event threads and the music's stream; Mesa's shader cache has one more,
// dropped (and the cache with it) when tasks are short. Each renderer thread runs in both of
// SFML's GL contexts.
constexpr std::uint64_t tasksOfTheGame = 3;
constexpr std::uint64_t tasksOfTheShaderCache = 1;
constexpr std::uint64_t tasksPerRendererThread = 2;

// Address space, in MB, under a limit (and so with one heap arena for all threads): what the game
// needs with no renderer thread (it reached 310 MB with its own files: the libraries, 111 MB of
// them LLVM's, the pictures decoded and on the GPU, the sound), and what each renderer thread
// adds (its stack, in both contexts), given only once the game has room to grow.
constexpr std::uint64_t addressSpaceToPlayMb = 350;
constexpr std::uint64_t addressSpacePerRendererThreadMb = 16;
constexpr std::uint64_t addressSpaceToGrowMb = 64;

// How the renderer is fitted: its threads (no more than `cores`) and whether Mesa's shader cache
// keeps its thread, given the tasks the user may still start (`freeTasks`), the address space
// left (`freeMb`), either of which may be unbounded (~0), and what pictures beyond the game's own
// take besides (`picturesMb`). `fits` is false when even no renderer thread leaves room to start.
struct RendererFit {
    bool fits;
    std::uint64_t threads;
    bool shaderCache;
};
RendererFit fitRenderer(std::uint64_t freeTasks, std::uint64_t freeMb, std::uint64_t cores,
                        std::uint64_t picturesMb = 0);

// Fits the process to its limits (sets LP_NUM_THREADS and, under an address-space limit, one heap
// arena for all threads), pictures beyond the game's own taking `picturesMb` more; empty when the
// game can start, else the line that says why not.
std::string fitToProcessLimits(std::uint64_t picturesMb);
