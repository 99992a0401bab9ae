#pragma once

// The scene's layout: where everything stands and how big it is drawn. The game, its tests, the
// bare-library baseline (bench/Baseline.cpp) and tools/preview-scene.sh all read these, so this
// header includes nothing of the game's.
namespace scene {
// The scene is a square of this side, in pixels, whatever the window's size.
constexpr unsigned side = 800;
// The window as it opens: the scene at its own size. The e2e scripts and the screenshots read
// these three through tools/scene.sh.
constexpr unsigned windowWidth = side;
constexpr unsigned windowHeight = side;

// The sand in a full bag.
constexpr int fullBag = 1000000;

// The ground strip's bottom edge: a tile of height h is drawn from y = groundBottom - h.
constexpr int groundBottom = 850;
// The hero stands on this line, below the top of the ground strip's picture.
constexpr float groundLine = 37.f;
// The backdrop is drawn from y = backdropTop - h for a ground tile of height h, so it ends
// 763 px above the ground strip's top edge.
constexpr int backdropTop = 87;

// The finish: world x, and its picture's y.
constexpr int finishX = 2000;
constexpr float finishY = 145.f;

// The monster waits at world x monsterX; its picture starts at y monsterY, drawn at monsterScale.
constexpr int monsterX = 1000;
constexpr float monsterY = 300.f;
constexpr float monsterScale = 0.5f;

// The hero stands at screen (heroX, heroY) before it falls to the ground, drawn at heroScale;
// the bag is drawn at the same scale, offset from the hero's picture by (bagDx, bagDy).
constexpr float heroScale = 0.3f;
constexpr float heroX = 50.f;
constexpr float heroY = 100.f;
constexpr float bagDx = -12.f;
constexpr float bagDy = 150.f;
} // namespace scene
