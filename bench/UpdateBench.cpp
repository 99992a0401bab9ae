// Micro-benchmarks of the game's own code: the update step and its parts, the status line,
// and the lookups whose cost grows with the world. Started from a folder holding res/, under
// an X server (the world needs the game's window).

#include "AssetManager.hpp"
#include "CountingAllocator.hpp"
#include "Game.hpp"
#include "KeyScript.hpp"
#include "globals.hpp"

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The real game, built once from res/ and walked past its start (the hero has landed).
constexpr long warmupSteps = 200;
std::optional<Game> game;
long step = 0;
std::string startError;

Game* sharedGame() {
    if (!game && startError.empty()) {
        try {
            game.emplace();
            for (; step < warmupSteps; ++step)
                game->updateStep(scriptedKeys(step), scriptedTime(step));
        } catch (const std::exception& error) {
            startError = error.what();
        }
    }
    return game ? &*game : nullptr;
}

// Heap allocations (and bytes) per iteration, made by this thread inside the timed loop.
class AllocationCounters {
  public:
    explicit AllocationCounters(benchmark::State& state)
        : state(state), count(allocations::count()), bytes(allocations::bytes()) {}
    ~AllocationCounters() {
        state.counters["allocs"] = benchmark::Counter(
            static_cast<double>(allocations::count() - count), benchmark::Counter::kAvgIterations);
        state.counters["alloc_bytes"] = benchmark::Counter(
            static_cast<double>(allocations::bytes() - bytes), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& state;
    std::size_t count;
    std::size_t bytes;
};

#define NEEDS_GAME(state)                                                                          \
    Game* world = sharedGame();                                                                    \
    if (!world) {                                                                                  \
        (state).SkipWithError(startError.c_str());                                                 \
        return;                                                                                    \
    }

// One whole update step as Game::frame runs it, with the key state given instead of read.
void UpdateStep(benchmark::State& state) {
    NEEDS_GAME(state);
    {
        AllocationCounters counters(state);
        for (auto _ : state) {
            world->updateStep(scriptedKeys(step), scriptedTime(step));
            ++step;
        }
    }
}
BENCHMARK(UpdateStep);

// The parts of the step, each on its own.
void ApplyControls(benchmark::State& state) {
    NEEDS_GAME(state);
    AllocationCounters counters(state);
    for (auto _ : state) {
        applyControls(world->getWorld().player, scriptedKeys(step), world->getWorld().entities);
        ++step;
    }
}
BENCHMARK(ApplyControls);

void TickEntities(benchmark::State& state) {
    NEEDS_GAME(state);
    AllocationCounters counters(state);
    for (auto _ : state)
        tickEntities(world->getWorld().entities);
}
BENCHMARK(TickEntities);

// The status line rebuilt as the step does it: the string formatted and handed to the text,
// and with `geometry` also the glyph geometry the next draw rebuilds for the new string.
// The sand changes every time, so the text never skips an unchanged string.
void rebuildStatus(benchmark::State& state, bool geometry) {
    NEEDS_GAME(state);
    sf::Text text = world->requestFrame().words(Layer::status);
    int sand = 1000000;
    AllocationCounters counters(state);
    for (auto _ : state) {
        text.setString(statusString(--sand, 0.25, scriptedTime(step)));
        if (geometry)
            benchmark::DoNotOptimize(text.getLocalBounds());
        if (sand < 1)
            sand = 1000000;
    }
}
void StatusText(benchmark::State& state) {
    rebuildStatus(state, false);
}
BENCHMARK(StatusText);
void StatusTextAndGeometry(benchmark::State& state) {
    rebuildStatus(state, true);
}
BENCHMARK(StatusTextAndGeometry);

// A stand-in entity with a type name, so lists of any length can be built without pictures.
class NamedEntity : public Entity {
  public:
    explicit NamedEntity(std::string type) : type(std::move(type)) {}
    std::string entityType() const override { return type; }
    void tick(EntityList) override {}

  private:
    std::string type;
};

// `size` entities in the world's order, repeated: Player, Monster, Finish, Ground, Background.
struct World {
    explicit World(long size) {
        static const char* const types[] = {"Player", "Monster", "Finish", "Ground", "Background"};
        for (long i = 0; i < size; ++i) {
            owned.push_back(std::make_unique<NamedEntity>(types[i % 5]));
            list.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<NamedEntity>> owned;
    EntityList list;
};

// One lookup over a world of the benchmark's size; all that grows besides the walk is the copy
// of the list that every call takes.
template <typename Lookup> void lookup(benchmark::State& state, Lookup find) {
    const World world(state.range(0));
    AllocationCounters counters(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(find(world.list));
    state.SetComplexityN(state.range(0));
}

// The first entry matches, as "Player" does for most lookups in the game.
void FindEntityFirst(benchmark::State& state) {
    lookup(state, [](const EntityList& list) { return findEntity("Player", list); });
}

// No entry matches: the copy and a type name for every entry.
void FindEntityAbsent(benchmark::State& state) {
    lookup(state, [](const EntityList& list) { return findEntity("Bridge", list); });
}

// Every fifth entry matches.
void FindEntities(benchmark::State& state) {
    lookup(state, [](const EntityList& list) { return findEntities("Monster", list); });
}

#define WORLD_SIZES Arg(5)->Arg(50)->Arg(500)->Arg(5000)->Complexity(benchmark::oN)
BENCHMARK(FindEntityFirst)->WORLD_SIZES;
BENCHMARK(FindEntityAbsent)->WORLD_SIZES;
BENCHMARK(FindEntities)->WORLD_SIZES;

// A lookup in the real catalogue, the one the game fills from res/textures at start.
void GetTexture(benchmark::State& state, const char* key) {
    NEEDS_GAME(state);
    AllocationCounters counters(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(&AssetManager::getTexture(key));
    state.counters["catalogue"] = static_cast<double>(AssetManager::textures.size());
}
BENCHMARK_CAPTURE(GetTexture, background, "background");
BENCHMARK_CAPTURE(GetTexture, bag_5, "bag_5");
BENCHMARK_CAPTURE(GetTexture, wendlock_attack, "wendlock_attack");

} // namespace

BENCHMARK_MAIN();
