// The registry of files compiled into the binary, and reading a file's bytes
// by path: embedded when the path starts with EmbeddedPrefix, else from disk.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The registered bytes of an embedded path (prefix included), or nothing.
std::optional<std::span<const unsigned char>> FindEmbeddedFile(std::string_view path);

// The bytes of a path, embedded or on disk; nothing when it cannot be read.
// Embedded files come back without a copy: `storage` stays empty for them.
std::optional<std::span<const unsigned char>> ReadAssetBytes(std::string_view path,
                                                             std::vector<unsigned char>& storage);
