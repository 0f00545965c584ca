// The asset files compiled into the binary, by file name (without folder).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

struct EmbeddedAsset {
  std::string_view name;
  const unsigned char* bytes;
  std::size_t size;
};

std::span<const EmbeddedAsset> CompiledAssets();
