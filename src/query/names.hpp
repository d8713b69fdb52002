// A short fixed list of names (node kinds, field names, language keys), each
// compared whole and byte for byte. Small and constexpr, so that rule tables
// read as the tables they are.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace tessik {

class NameList {
 public:
  static constexpr std::size_t kCapacity = 4;

  constexpr NameList() noexcept = default;
  constexpr NameList(std::initializer_list<std::string_view> names) {
    // In a constant expression a longer list does not compile.
    if (names.size() > kCapacity) throw std::length_error("NameList holds at most 4 names");
    for (std::string_view name : names) names_[size_++] = name;
  }

  constexpr bool contains(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < size_; ++i) {
      if (names_[i] == name) return true;
    }
    return false;
  }

  constexpr bool empty() const noexcept { return size_ == 0; }

 private:
  std::array<std::string_view, kCapacity> names_{};
  std::size_t size_ = 0;
};

}  // namespace tessik
