/*
 * Recognises WebP data in memory, reads its declared size and decodes it into an image. The
 * signature is checked before libwebp is given the bytes. Decoding then splits on the animation
 * flag, since WebPDecodeRGBA does not take animated files; both paths copy the pixels into the
 * image before releasing libwebp's buffer.
 */
#include "WebpPicture.hpp"

#include <cstring>

#include <webp/decode.h>
#include <webp/demux.h>

bool isWebp(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    // The length test comes first, so neither comparison reads past the end. Bytes 4 to 7, the
    // RIFF size, are not compared.
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
           std::memcmp(bytes + 8, "WEBP", 4) == 0;
}

bool webpDeclaredSize(const void* data, std::size_t size, std::uint64_t& width,
                      std::uint64_t& height) {
    int w = 0, h = 0;
    // On failure the caller's width and height stay untouched.
    if (!isWebp(data, size) || !WebPGetInfo(static_cast<const std::uint8_t*>(data), size, &w, &h))
        return false;
    width = static_cast<std::uint64_t>(w);
    height = static_cast<std::uint64_t>(h);
    return true;
}

namespace {
// An animation's first frame as it is shown: the whole canvas, the frame composed onto it. The
// demuxer only indexes the frames; none after the first is decoded.
bool decodeFirstFrame(const std::uint8_t* bytes, std::size_t size, sf::Image& image) {
    // Only points at the caller's bytes, which must outlive the decoder.
    const WebPData data{bytes, size};
    WebPAnimDecoderOptions options;
    // Fills in the defaults, so the settings below must follow it.
    if (!WebPAnimDecoderOptionsInit(&options))
        return false;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder)
        return false;
    WebPAnimInfo info;
    std::uint8_t* pixels = nullptr;
    int timestamp = 0;
    const bool decoded = WebPAnimDecoderGetInfo(decoder, &info) &&
                         WebPAnimDecoderGetNext(decoder, &pixels, &timestamp) && pixels;
    // The pixels belong to the decoder, so they are copied before it is deleted.
    if (decoded)
        image.create(info.canvas_width, info.canvas_height, pixels);
    WebPAnimDecoderDelete(decoder);
    return decoded;
}
} // namespace

bool decodeWebp(const void* data, std::size_t size, sf::Image& image) {
    if (!isWebp(data, size))
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes, size, &features) != VP8_STATUS_OK)
        return false;
    if (features.has_animation)
        return decodeFirstFrame(bytes, size, image);
    int width = 0, height = 0;
    std::uint8_t* pixels = WebPDecodeRGBA(bytes, size, &width, &height);
    if (!pixels)
        return false;
    image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), pixels);
    // This buffer, unlike the animation decoder's, is the caller's to free.
    WebPFree(pixels);
    return true;
}
