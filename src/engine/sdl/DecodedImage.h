#pragma once
#include <memory>
#include <string>

// A content image read and decoded to RGBA pixels, ready to become a texture.
struct DecodedImage {
  struct FreePixels {
    void operator()(unsigned char* pixels) const;
  };
  std::string path;  // under the content folder
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, FreePixels> pixels;  // none: error says why
  std::string error;

  // Reads a PNG image; safe on any thread (the decoder keeps its reason per thread).
  static DecodedImage Read(const std::string& path);
};
