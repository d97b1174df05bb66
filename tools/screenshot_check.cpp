// Checks the screenshots of a game run from its log: every shot shows a picture (not a
// blank or single-colour window), the traced object is drawn inside it, and between
// the first and the last shot the object moved and the picture changed. With a sound
// recording (the sound device's WAV output) it checks that something was heard.
// --overlay: every shot also shows the debug overlay: the traced object's collider
// outlined in the moving bodies' colour, and the frame graph's bars.
// --filled: no black bar at an edge. --ui: every UI picture and text lies inside the
// safe area (pictures that cover the whole view, such as shades, excepted), every text
// inside its box and a label inside its button's picture, and each text not covered by
// later drawing really shows its colour (and its outline's) on the screenshot.
// --expect PATH (with --ui, repeatable): the UI element at PATH is drawn in every shot.
//   screenshot-check [--filled | --overlay] [--ui] [--expect PATH]... LOG [SOUND.wav]
// LOG holds the game's lines "Screenshot of frame N: FILE" each followed by
// "Trace: NAME at world X Y, on screen LEFT TOP WIDTH HEIGHT" (a run without
// --trace-object has none, and then no object is checked), with the overlay
// "Overlay: colliders of NAME at LEFT TOP WIDTH HEIGHT" and "Overlay: frame graph at ...",
// and, with --trace-ui,
// "Safe area: L T W H", "UI picture L T W H at PATH" and
// "UI text L T W H in L T W H fill RRGGBBAA outline RRGGBBAA at PATH: TEXT".
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
// A drawn scene has far more colours than this; a blank or cleared window has one or two.
constexpr size_t kFewestColours = 16;
constexpr double kMostOfOneColour = 0.9;
// Something is drawn where the object is: more than a flat patch of background.
constexpr size_t kFewestObjectColours = 3;
constexpr double kLeastMove = 0.5;            // world units between the first and last shot
constexpr double kLeastChangedShare = 0.005;  // of the pixels
constexpr double kAudiblePeak = 0.01;         // of full scale

// The overlay's outline of moving bodies, and how near a pixel must come to it.
constexpr int kBodyOutline[3] = {77, 230, 255};
constexpr int kColourSlack = 24;
constexpr int kOutlineBand = 4;         // pixels inside the traced box that may hold the line
constexpr double kLeastOutlined = 0.8;  // of the box's edge
constexpr int kBrightBar = 150;         // a bar's brightest channel; the dark panel stays below
// Of the graph's width: how many frames it holds and how tall their bars are depend on
// the machine's speed and load, so this only asks that bars are drawn across it.
constexpr double kLeastGraphColumns = 0.25;

struct Box {
  bool given = false;
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool Inside(const Box& o, int slack) const {
    return left >= o.left - slack && top >= o.top - slack && right() <= o.right() + slack &&
           bottom() <= o.bottom() + slack;
  }
  bool Overlaps(const Box& o) const {
    return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
  }
};

struct UIItem {
  bool text = false;
  Box drawn, box;                  // a text's lines and the box they are laid out in; a picture's rectangle
  unsigned fill = 0, outline = 0;  // RRGGBBAA
  std::string path, words;
};

struct Shot {
  std::string file;
  bool traced = false;
  bool traceMissing = false;
  double worldX = 0, worldY = 0;
  int left = 0, top = 0, width = 0, height = 0;
  Box colliders, graph;  // where the overlay drew them
  bool hasSafeArea = false;
  Box safe;
  std::vector<UIItem> ui;
};

struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* Pixel(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
  }
  unsigned Colour(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    return (unsigned{rgb[i]} << 16) | (unsigned{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

bool Load(const std::string& file, Image& image) {
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &image.w, &image.h, &channels, 3);
  if (!data) return false;
  image.rgb.assign(data, data + static_cast<size_t>(image.w) * static_cast<size_t>(image.h) * 3);
  stbi_image_free(data);
  return true;
}

std::vector<Shot> ReadLog(const std::string& path) {
  std::vector<Shot> shots;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    char file[1024] = {}, name[256] = {};
    long frame = 0;
    Shot t;
    Box b, layout;
    unsigned fill = 0, outline = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "Screenshot of frame %ld: %1023[^\n]", &frame, file) == 2) {
      Shot shot;
      shot.file = file;
      shots.push_back(shot);
    } else if (shots.empty()) {
      continue;
    } else if (std::sscanf(line.c_str(), "Overlay: colliders of %255s at %d %d %d %d", name, &b.left, &b.top,
                           &b.width, &b.height) == 5) {
      shots.back().colliders = b;
      shots.back().colliders.given = true;
    } else if (std::sscanf(line.c_str(), "Overlay: frame graph at %d %d %d %d", &b.left, &b.top, &b.width,
                           &b.height) == 4) {
      shots.back().graph = b;
      shots.back().graph.given = true;
    } else if (std::sscanf(line.c_str(), "Safe area: %d %d %d %d", &b.left, &b.top, &b.width, &b.height) ==
               4) {
      shots.back().hasSafeArea = true;
      shots.back().safe = b;
    } else if (std::sscanf(line.c_str(), "UI picture %d %d %d %d at %n", &b.left, &b.top, &b.width, &b.height,
                           &used) == 4 &&
               used > 0) {
      shots.back().ui.push_back({false, b, b, 0, 0, line.substr(static_cast<size_t>(used)), {}});
    } else if (std::sscanf(line.c_str(), "UI text %d %d %d %d in %d %d %d %d fill %x outline %x at %n",
                           &b.left, &b.top, &b.width, &b.height, &layout.left, &layout.top, &layout.width,
                           &layout.height, &fill, &outline, &used) == 10 &&
               used > 0) {
      const std::string rest = line.substr(static_cast<size_t>(used));
      const size_t colon = rest.find(": ");
      shots.back().ui.push_back({true, b, layout, fill, outline, rest.substr(0, colon),
                                 colon == std::string::npos ? "" : rest.substr(colon + 2)});
    } else if (line.find("Trace: ") == 0 && line.find(" is not drawn") != std::string::npos) {
      shots.back().traceMissing = true;
    } else if (std::sscanf(line.c_str(), "Trace: %255s at world %lf %lf, on screen %d %d %d %d", name,
                           &t.worldX, &t.worldY, &t.left, &t.top, &t.width, &t.height) == 7) {
      shots.back().traced = true;
      shots.back().worldX = t.worldX;
      shots.back().worldY = t.worldY;
      shots.back().left = t.left;
      shots.back().top = t.top;
      shots.back().width = t.width;
      shots.back().height = t.height;
    }
  }
  return shots;
}

size_t Colours(const Image& image, int x0, int y0, int x1, int y1, size_t& mostCommon) {
  std::map<unsigned, size_t> counts;
  for (int y = std::max(0, y0); y < std::min(image.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(image.w, x1); ++x) ++counts[image.Colour(x, y)];
  mostCommon = 0;
  for (auto& [colour, count] : counts) mostCommon = std::max(mostCommon, count);
  return counts.size();
}

bool Fail(const std::string& why) {
  std::printf("screenshot check FAILED: %s\n", why.c_str());
  return false;
}

bool CheckShot(const Shot& shot, const Image& image) {
  size_t mostCommon = 0;
  const size_t colours = Colours(image, 0, 0, image.w, image.h, mostCommon);
  const double share = static_cast<double>(mostCommon) / (static_cast<double>(image.w) * image.h);
  std::printf("%s: %dx%d, %zu colours, the commonest covers %.0f%%\n", shot.file.c_str(), image.w, image.h,
              colours, share * 100);
  if (colours < kFewestColours || share > kMostOfOneColour) return Fail(shot.file + " is blank");
  if (shot.traceMissing) return Fail(shot.file + ": the traced object is not drawn");
  if (!shot.traced) return true;
  const bool inside = shot.left >= 0 && shot.top >= 0 && shot.left + shot.width <= image.w &&
                      shot.top + shot.height <= image.h && shot.width > 0 && shot.height > 0;
  if (!inside) return Fail(shot.file + ": the traced object is not inside the picture");
  const size_t objectColours =
      Colours(image, shot.left, shot.top, shot.left + shot.width, shot.top + shot.height, mostCommon);
  if (objectColours < kFewestObjectColours) return Fail(shot.file + ": nothing is drawn where the object is");
  return true;
}

// A bar is a whole row or column of pure black at an edge; a drawn scene has none.
bool CheckFilled(const Shot& shot, const Image& image) {
  const auto black = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (image.Colour(x, y) != 0) return false;
    return true;
  };
  const struct {
    const char* edge;
    bool bar;
  } edges[] = {{"left", black(0, 0, 1, image.h)},
               {"right", black(image.w - 1, 0, image.w, image.h)},
               {"top", black(0, 0, image.w, 1)},
               {"bottom", black(0, image.h - 1, image.w, image.h)}};
  for (const auto& e : edges)
    if (e.bar) return Fail(shot.file + ": a black bar at the " + e.edge + " edge");
  return true;
}

bool Inside(const Box& b, const Image& image) {
  return b.given && b.width > 0 && b.height > 0 && b.left >= 0 && b.top >= 0 && b.left + b.width <= image.w &&
         b.top + b.height <= image.h;
}

bool IsBodyOutline(const Image& image, int x, int y) {
  const unsigned char* p = image.Pixel(x, y);
  for (int c = 0; c < 3; ++c)
    if (std::abs(p[c] - kBodyOutline[c]) > kColourSlack) return false;
  return true;
}

// The traced object's collider box is outlined along nearly all of its edge, and the
// frame graph has a bar in most of its columns.
bool CheckOverlay(const Shot& shot, const Image& image) {
  const Box& c = shot.colliders;
  if (!Inside(c, image))
    return Fail(shot.file + ": the overlay did not outline the traced object's colliders");
  // Walks the box's edge; each step looks inward across the band for the outline's colour.
  size_t steps = 0, outlined = 0;
  auto look = [&](int x, int y, int dx, int dy) {
    ++steps;
    for (int i = 0; i < kOutlineBand; ++i)
      if (IsBodyOutline(image, x + dx * i, y + dy * i)) return void(++outlined);
  };
  for (int x = c.left; x < c.left + c.width; ++x) {
    look(x, c.top, 0, 1);
    look(x, c.top + c.height - 1, 0, -1);
  }
  for (int y = c.top; y < c.top + c.height; ++y) {
    look(c.left, y, 1, 0);
    look(c.left + c.width - 1, y, -1, 0);
  }
  const double share = static_cast<double>(outlined) / static_cast<double>(steps);
  std::printf("%s: %.0f%% of the traced object's collider box outlined\n", shot.file.c_str(), share * 100);
  if (share < kLeastOutlined) return Fail(shot.file + ": the collider outline is missing");
  const Box& g = shot.graph;
  if (!Inside(g, image)) return Fail(shot.file + ": the overlay's frame graph is not in the picture");
  int columns = 0;
  for (int x = g.left; x < g.left + g.width; ++x) {
    // Bars stand on the graph's floor; a short one may cover only its lowest rows.
    bool bar = false;
    for (int y = g.top + g.height - 3; y < g.top + g.height && !bar; ++y) {
      const unsigned char* p = image.Pixel(x, y);
      bar = std::max({p[0], p[1], p[2]}) >= kBrightBar;
    }
    columns += bar;
  }
  const double barred = static_cast<double>(columns) / g.width;
  std::printf("%s: bars in %.0f%% of the frame graph\n", shot.file.c_str(), barred * 100);
  return barred >= kLeastGraphColumns || Fail(shot.file + ": the frame graph has no bars");
}

// Pixels close to a colour (the smooth part of the scaling blends edges, not the middles of strokes).
int Near(const Image& image, const Box& b, unsigned rgba) {
  constexpr int kTolerance = 64;  // per channel: the smooth scaling blends thin strokes
  int count = 0;
  for (int y = std::max(0, b.top); y < std::min(image.h, b.bottom()); ++y)
    for (int x = std::max(0, b.left); x < std::min(image.w, b.right()); ++x) {
      const unsigned c = image.Colour(x, y);
      bool close = true;
      for (int shift = 0; shift < 24; shift += 8)
        close = close && std::abs(static_cast<int>((c >> shift) & 255) -
                                  static_cast<int>((rgba >> (shift + 8)) & 255)) <= kTolerance;
      count += close;
    }
  return count;
}

bool CheckUI(const Shot& shot, const Image& image, const std::vector<std::string>& expected) {
  for (const std::string& path : expected)
    if (std::none_of(shot.ui.begin(), shot.ui.end(), [&](const UIItem& item) { return item.path == path; }))
      return Fail(shot.file + ": " + path + " is not drawn");
  if (!shot.hasSafeArea) return Fail(shot.file + ": the log has no safe area (run the game with --trace-ui)");
  if (shot.ui.empty()) return Fail(shot.file + ": no UI is drawn");
  constexpr int kSlack = 1;  // rounding to window pixels
  // A share of a text's lines in its colour: strokes of the thinnest digit cover more.
  constexpr double kLeastInk = 0.04;
  const Box whole{0, 0, image.w, image.h};
  std::map<std::string, const UIItem*> pictures;
  int texts = 0;
  for (size_t i = 0; i < shot.ui.size(); ++i) {
    const UIItem& item = shot.ui[i];
    const std::string what = shot.file + ": " + item.path + (item.text ? " \"" + item.words + "\"" : "");
    if (!item.text) {
      pictures[item.path] = &item;
      if (!whole.Inside(item.drawn, kSlack) && !item.drawn.Inside(shot.safe, kSlack))
        return Fail(what + " lies outside the safe area");
      continue;
    }
    ++texts;
    if (!item.drawn.Inside(shot.safe, kSlack)) return Fail(what + " lies outside the safe area");
    if (!item.drawn.Inside(item.box, kSlack)) return Fail(what + " runs out of its box");
    const auto parent = pictures.find(item.path.substr(0, item.path.rfind('/')));
    if (parent != pictures.end() && !item.drawn.Inside(parent->second->drawn, kSlack))
      return Fail(what + " runs out of its button");
    bool covered = false;
    for (size_t j = i + 1; j < shot.ui.size(); ++j)
      covered = covered || shot.ui[j].drawn.Overlaps(item.drawn);
    if (covered || (item.fill & 255) < 255) continue;
    const double area = std::max(1, item.drawn.width * item.drawn.height);
    const double ink = Near(image, item.drawn, item.fill) / area;
    const double edge = (item.outline & 255) == 255 ? Near(image, item.drawn, item.outline) / area : 1;
    if (ink < kLeastInk || edge < kLeastInk) {
      char shares[96];
      std::snprintf(shares, sizeof shares,
                    " is not drawn: %.1f%% of its place in its colour, %.1f%% in its outline's", ink * 100,
                    edge * 100);
      return Fail(what + shares);
    }
  }
  std::printf("%s: %zu UI items, %d texts, inside the safe area and their boxes\n", shot.file.c_str(),
              shot.ui.size(), texts);
  return true;
}

bool CheckMoved(const Shot& first, const Image& a, const Shot& last, const Image& b) {
  const double moved = std::hypot(last.worldX - first.worldX, last.worldY - first.worldY);
  std::printf("the object moved %.2f units\n", moved);
  if (moved < kLeastMove) return Fail("the traced object did not move");
  if (a.w != b.w || a.h != b.h) return true;
  size_t changed = 0;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) changed += a.Colour(x, y) != b.Colour(x, y);
  const double share = static_cast<double>(changed) / (static_cast<double>(a.w) * a.h);
  std::printf("%.1f%% of the pixels changed\n", share * 100);
  return share >= kLeastChangedShare || Fail("the picture did not change");
}
template <class T>
T Read(const std::vector<char>& bytes, size_t at) {
  T value{};
  if (at + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof(T));
  return value;
}

// The loudest sample of a 16-bit PCM or 32-bit float WAV file, 0..1; negative when the
// file cannot be read.
double Peak(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
    return -1;
  uint16_t format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Read<uint32_t>(bytes, at + 4);
    const size_t body = at + 8;
    if (!std::memcmp(bytes.data() + at, "fmt ", 4)) {
      format = Read<uint16_t>(bytes, body);
      bits = Read<uint16_t>(bytes, body + 14);
      if (format == 0xfffe) format = Read<uint16_t>(bytes, body + 24);  // extensible: the sub-format
    } else if (!std::memcmp(bytes.data() + at, "data", 4)) {
      const size_t end = std::min(bytes.size(), body + size);
      double peak = 0;
      if (format == 1 && bits == 16)
        for (size_t i = body; i + 2 <= end; i += 2)
          peak = std::max(peak, std::fabs(Read<int16_t>(bytes, i) / 32768.0));
      else if (format == 3 && bits == 32)
        for (size_t i = body; i + 4 <= end; i += 4)
          peak = std::max(peak, std::fabs(double{Read<float>(bytes, i)}));
      else
        return -1;
      return peak;
    }
    at = body + size + (size & 1);
  }
  return -1;
}

bool CheckSound(const std::string& path) {
  const double peak = Peak(path);
  if (peak < 0) return Fail("cannot read the sound recording " + path);
  std::printf("%s: the loudest sound reaches %.0f%% of full scale\n", path.c_str(), peak * 100);
  return peak >= kAudiblePeak || Fail("nothing was heard");
}
}  // namespace

int main(int argc, char** argv) {
  bool filled = false, overlay = false, ui = false;
  std::vector<std::string> expected;
  for (; argc > 1 && std::string(argv[1]).rfind("--", 0) == 0; --argc, ++argv) {
    const std::string flag = argv[1];
    if (flag == "--filled") {
      filled = true;
    } else if (flag == "--overlay") {
      overlay = true;
    } else if (flag == "--ui") {
      ui = true;
    } else if (flag == "--expect" && argc > 2) {
      expected.push_back(argv[2]);
      --argc, ++argv;
    } else {
      argc = 0;
    }
  }
  if (argc != 2 && argc != 3) {
    std::fputs("usage: screenshot-check [--filled | --overlay] [--ui] [--expect PATH]... LOG [SOUND.wav]\n",
               stderr);
    return 64;
  }
  const std::vector<Shot> shots = ReadLog(argv[1]);
  if (shots.empty()) {
    Fail("the log names no screenshot");
    return 1;
  }
  std::vector<Image> images(shots.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    if (!Load(shots[i].file, images[i])) {
      Fail("cannot read " + shots[i].file);
      return 1;
    }
    if (!CheckShot(shots[i], images[i]) || (filled && !CheckFilled(shots[i], images[i])) ||
        (overlay && !CheckOverlay(shots[i], images[i])) || (ui && !CheckUI(shots[i], images[i], expected)))
      return 1;
  }
  // A traced object is followed from the first shot to the last.
  if (shots.front().traced || shots.front().traceMissing) {
    if (shots.size() < 2) {
      Fail("a traced object needs two screenshots");
      return 1;
    }
    if (!CheckMoved(shots.front(), images.front(), shots.back(), images.back())) return 1;
  }
  if (argc == 3 && !CheckSound(argv[2])) return 1;
  std::puts("screenshot check passed");
  return 0;
}
