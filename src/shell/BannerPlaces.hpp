#pragma once

#include "Banner.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Time.hpp>

// Where the finish's and the empty bag's banners show: the banners shown, the finish's first,
// one below the other under the status line; all of them aside, in the band above the finish's
// picture, where one would cover it. Out of the way at once, so that neither ever covers the
// finish; back by sliding.
class BannerPlaces {
  public:
    // `emptyBag` null while it is not shown; `keepClear`: the finish's picture; `status`: what the
    // status line covers.
    void follow(const Banner& finish, const Banner* emptyBag, const sf::FloatRect& keepClear,
                const sf::FloatRect& status, sf::Time now);
    BannerPlace finishAt() const { return finishShownAt; }
    BannerPlace emptyBagAt() const { return emptyBagShownAt; }

  private:
    SlidingPlace finishSlide, emptyBagSlide;
    BannerPlace finishShownAt, emptyBagShownAt;
};
