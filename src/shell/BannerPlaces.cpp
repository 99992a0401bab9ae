#include "BannerPlaces.hpp"

#include "SceneScale.hpp"

#include <vector>

namespace {
// Where a banner's text goes: across the middle, its top clear of the status line.
const sf::Vector2f bannerHome(sceneSize / 2.f, 170.f);
constexpr float bannerGap = 12.f; // between two banners shown at once
} // namespace

void BannerPlaces::follow(const Banner& finish, const Banner* emptyBag,
                          const sf::FloatRect& keepClear, const sf::FloatRect& status,
                          sf::Time now) {
    std::vector<const Banner*> shown;
    if (finish.shown())
        shown.push_back(&finish);
    if (emptyBag)
        shown.push_back(emptyBag);
    const BannerLayout layout =
        placeClearOf(shown, bannerHome, bannerGap, keepClear, status, sceneSize);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool ofFinish = shown[i] == &finish;
        (ofFinish ? finishShownAt : emptyBagShownAt) =
            (ofFinish ? finishSlide : emptyBagSlide).follow(layout.places[i], now, layout.aside);
    }
}
