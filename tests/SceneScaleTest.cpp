#include "SceneScale.hpp"

#include <SFML/Graphics/RenderTexture.hpp>

#include <gtest/gtest.h>

TEST(SceneView, ShowsTheWholeSceneSquareCentredAndScaledToFit) {
    const struct {
        sf::Vector2u window;
        sf::IntRect shown; // in window pixels
        bool scaled;
    } cases[] = {
        {{800, 800}, {0, 0, 800, 800}, false},
        {{1000, 600}, {200, 0, 600, 600}, true},
        {{600, 1000}, {0, 200, 600, 600}, true},
        {{800, 1000}, {0, 100, 800, 800}, false}, // bars, but one scene pixel per window pixel
        {{1601, 900}, {351, 0, 900, 900}, true},  // an odd margin: the bars differ by a pixel
        {{400, 400}, {0, 0, 400, 400}, true},
        {{2000, 2000}, {0, 0, 2000, 2000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << " x " << c.window.y);
        sf::RenderTexture target;
        ASSERT_TRUE(target.create(c.window.x, c.window.y));
        const sf::View view = sceneView(c.window);
        EXPECT_EQ(view.getSize(), sf::Vector2f(800.f, 800.f));
        EXPECT_EQ(view.getCenter(), sf::Vector2f(400.f, 400.f));
        EXPECT_EQ(target.getViewport(view), c.shown);
        EXPECT_EQ(sceneScaled(c.window), c.scaled);
    }
}
