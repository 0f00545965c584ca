// What every graphics start prepares, and the reset at the end of a game.
#pragma once

#include <string>
#include <string_view>

// The path of an embedded asset of the game's data folder.
std::string AssetPath(std::string_view fileName);
void OnCreate();
void ResetGame();
