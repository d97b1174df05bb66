/*
 * Decodes a content image with stb_image, asking for four channels whatever the file holds, and
 * hands the memory to a pointer that frees it with stbi_image_free.
 */
#include "engine/sdl/DecodedImage.h"

#include <stb/stb_image.h>

#include "engine/content/Assets.h"

void DecodedImage::FreePixels::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

DecodedImage DecodedImage::Read(const std::string& path) {
  DecodedImage image;
  image.path = path;
  int channels = 0;
  image.pixels.reset(stbi_load(Assets::FullPath(path).c_str(), &image.width, &image.height, &channels, 4));
  if (!image.pixels) image.error = stbi_failure_reason();
  return image;
}
