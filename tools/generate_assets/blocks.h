// The bevelled blocks the pieces are built of, in the eight colours of the
// game's block table, and whole pentominoes drawn from them for the pictures.
#pragma once

#include <string_view>

#include "image.h"

// Colour index as the board uses it: 0 gray, 1 red, 2 blue, 3 cyan, 4 green,
// 5 purple, 6 white, 7 yellow.
Colour BlockColour(int index);
const char* BlockFileName(int index);

Image MakeBlock(int index, int size);

// A pentomino of 3 rows by 5 columns given as 15 characters '1' and '0'.
Image MakePiece(std::string_view pattern, int colour, int cell);
