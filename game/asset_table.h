// The 21 asset files the game carries, registered at start-up in this order.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 21> GameAssetFiles = {
    "font_162.png", "background.png", "backing.png",   "blue.png",      "cyan.png",
    "gray.png",     "green.png",      "purple.png",    "red.png",       "title.png",
    "white.png",    "yellow.png",     "ChuteBack.png", "MorvuLogo.png", "howtoplay.png",
    "sound.png",    "music.png",      "recycle.png",   "music.ogg",     "place.ogg",
    "turn.ogg",
};

// The folder the assets are registered under.
inline constexpr std::string_view GameAssetFolder = "Quorvel.data/";

// Registers every compiled-in asset under "Quorvel.data/<file>", in the order above.
void RegisterGameAssets();
