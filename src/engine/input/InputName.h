#pragma once
#include <compare>
#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

class InputName;
// Text to compare a name with: anything that reads as a string view but a name itself.
template <class T>
concept NameText = !std::same_as<T, InputName> && std::convertible_to<const T&, std::string_view>;

// The name of a virtual input or a device control ("Horizontal", "key:Space"), its text
// kept once for the program in a shared table. Frames copy their values every frame
// (the script's, this frame's into last frame's): a name copies as a pointer, so holding
// a long-named input ("VerticalDirection") never copies its text onto the heap. Made from
// any text, it reads as that text; comparing with text does not add it to the table.
class InputName {
 public:
  InputName(std::string_view text);
  InputName(const char* text) : InputName(std::string_view(text)) {}
  InputName(const std::string& text) : InputName(std::string_view(text)) {}

  const std::string& str() const { return *text_; }
  std::string_view view() const { return *text_; }
  operator const std::string&() const { return *text_; }
  operator std::string_view() const { return *text_; }

  // One text, one entry: names compare equal exactly when their entries are the same.
  friend bool operator==(const InputName& a, const InputName& b) { return a.text_ == b.text_; }
  friend std::strong_ordering operator<=>(const InputName& a, const InputName& b) {
    return a.view().compare(b.view()) <=> 0;
  }
  template <NameText Text>
  friend bool operator==(const InputName& a, const Text& b) {
    return a.view() == std::string_view(b);
  }
  template <NameText Text>
  friend std::strong_ordering operator<=>(const InputName& a, const Text& b) {
    return a.view().compare(std::string_view(b)) <=> 0;
  }
  friend std::ostream& operator<<(std::ostream& out, const InputName& name) { return out << name.str(); }

 private:
  const std::string* text_;
};
