// What every graphics start prepares (scale, font, images, a fresh board and
// the shapes), and the reset that ends a game.
#include "game/graphics_start.h"

#include "game/arena.h"
#include "game/program_state.h"
#include "kit/design_scale.h"

std::string AssetPath(std::string_view fileName) {
  std::string path{EmbeddedPrefix};
  path += "Quorvel.data/";
  path += fileName;
  return path;
}

namespace {

void CentreIfLoaded(const ImageHandle& image) {
  // Only the logo and the font are tested at load; a missing icon stays none.
  if (image) CentreImageHandle(image);
}

}  // namespace

void OnCreate() {
  SetDesignScale(1024, 768);

  State.GameFont.LoadFont(AssetPath("font_162.png"), 64, 64, 64);
  State.GameFont.SetFont(DefaultCharacterSet, 0);
  // The advance is 50 and the centring height 1, not the strip's 64 by 64.
  State.GameFont.ChangeFontSize(50, 1);
  State.ScoreFormatter.AddZeros(1);

  static constexpr std::string_view kBlockFiles[8] = {"gray.png",  "red.png",   "blue.png",
                                                      "cyan.png",  "green.png", "purple.png",
                                                      "white.png", "yellow.png"};
  for (std::size_t i = 0; i < 8; ++i) {
    State.BlockImages[i] = LoadImageAsset(AssetPath(kBlockFiles[i]));
  }

  State.BackgroundImage = LoadImageAsset(AssetPath("background.png"));
  State.BackingImage = LoadImageAsset(AssetPath("backing.png"));
  State.LogoImage = LoadImageOrFail(AssetPath("MorvuLogo.png"));
  State.HowToPlayImage = LoadImageAsset(AssetPath("howtoplay.png"));
  State.SoundIcon = LoadImageAsset(AssetPath("sound.png"));
  State.MusicIcon = LoadImageAsset(AssetPath("music.png"));
  State.RecycleIcon = LoadImageAsset(AssetPath("recycle.png"));
  CentreIfLoaded(State.SoundIcon);
  CentreIfLoaded(State.MusicIcon);
  CentreIfLoaded(State.RecycleIcon);

  for (auto& column : State.Arena) column.fill(ArenaClass{});
  DefineAllPentominoes();

  State.CurrentShape = 0;
  State.Rotation = 0;
  State.CurrentColour = 1;
  State.CursorX = 0;
  State.CursorY = 0;
  State.GameState = StateTitle;
}

void ResetGame() {
  State.GameState = StateTitle;
  State.ChuteInterval = 320;
  State.ChuteCountdown = 0;
  State.GameOverCountdown = -1;
  State.PlayerScore = 0;
  State.ScoreText.clear();
  State.CursorX = 0;
  State.CursorY = 0;
  for (auto& column : State.Arena) {
    for (auto& cell : column) {
      cell.Tile = 0;
      cell.Bonus = 0;
    }
  }
}
