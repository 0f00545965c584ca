// Registers the compiled-in asset files under the names the game opens them by.
#include "game/asset_table.h"

#include <string>

#include "platform/platform.h"
#include "tools/embedded_assets.h"

void RegisterGameAssets() {
  const auto compiled = CompiledAssets();
  for (const std::string_view file : GameAssetFiles) {
    for (const EmbeddedAsset& asset : compiled) {
      if (asset.name == file) {
        RegisterEmbeddedFile(std::string(GameAssetFolder) + std::string(file), asset.bytes,
                             asset.size);
        break;
      }
    }
  }
}
