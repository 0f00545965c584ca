// Writes the 21 asset files of Quorvel.data/ into the folder given: every
// picture drawn and every sound synthesised here, the same bytes on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "art.h"
#include "blocks.h"
#include "ogg_writer.h"
#include "sounds.h"

namespace {

// One output file: its name is both the file written under the output folder and the word matched
// against the command-line filters, and write builds the content and returns false when it cannot
// be saved.
struct Job {
  std::string name;
  std::function<bool(const std::string& path)> write;
};

bool WriteImage(const std::string& path, const Image& image) { return WritePng(image, path); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: generate_assets <output folder> [images|sounds|FILE...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // Any words after the folder select jobs; with none, every job runs.
  std::vector<std::string> only(argv + 2, argv + argc);
  const char* fontDir = "/usr/share/fonts/truetype/dejavu/";
  const Fonts fonts{std::string(fontDir) + "DejaVuSans-Bold.ttf",
                    std::string(fontDir) + "DejaVuSansCondensed-Bold.ttf"};

  std::vector<Job> jobs;
  // Each factory is kept unrun inside its job, so a picture or sound is only built when its job is
  // selected.
  auto image = [&](std::string name, std::function<Image()> make) {
    jobs.push_back(
        {std::move(name), [make](const std::string& path) { return WriteImage(path, make()); }});
  };
  auto sound = [&](std::string name, std::function<StereoBuffer()> make, float quality) {
    jobs.push_back({std::move(name), [make, quality](const std::string& path) {
                      return WriteOggVorbis(make(), quality, path);
                    }});
  };
  image("font_162.png", [&] { return MakeGlyphStrip(fonts); });
  image("background.png", [] { return MakeBackground(); });
  image("backing.png", [] { return MakeBacking(); });
  // Eight block pictures, indices 0 to 7, each made with size 76.
  for (int i = 0; i < 8; ++i) {
    image(BlockFileName(i), [i] { return MakeBlock(i, 76); });
  }
  image("title.png", [&] { return MakeTitle(fonts); });
  image("ChuteBack.png", [] { return MakeChuteBack(); });
  image("MorvuLogo.png", [&] { return MakeLogo(fonts); });
  image("howtoplay.png", [&] { return MakeHowToPlay(fonts); });
  image("sound.png", [] { return MakeSoundIcon(); });
  image("music.png", [] { return MakeMusicIcon(); });
  image("recycle.png", [] { return MakeRecycleIcon(); });
  // Modest qualities keep the four-minute music at a few megabytes.
  sound(
      "music.ogg", [] { return MakeMusic(); }, 0.2f);
  sound(
      "place.ogg", [] { return MakePlaceEffect(); }, 0.4f);
  sound(
      "turn.ogg", [] { return MakeTurnEffect(); }, 0.4f);

  // A failure here is not reported at this point; a folder that cannot be created shows up as a
  // failed write of the first selected file.
  std::error_code error;
  std::filesystem::create_directories(out, error);
  try {
    for (const Job& job : jobs) {
      const bool isSound = job.name.ends_with(".ogg");
      // A job runs if any filter equals its exact name, or is "sounds" and the job is an .ogg, or
      // is "images" and it is not; a filter that matches nothing is passed over without a warning.
      bool wanted = only.empty();
      for (const std::string& o : only) {
        if (o == job.name || (o == "sounds" && isSound) || (o == "images" && !isSound))
          wanted = true;
      }
      if (!wanted) continue;
      const std::string path = (out / job.name).string();
      // The first failure stops the run with status 1, and files already written stay in place.
      if (!job.write(path)) {
        std::fprintf(stderr, "generate_assets: cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("%-16s %9ju bytes\n", job.name.c_str(),
                  static_cast<uintmax_t>(std::filesystem::file_size(path)));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generate_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
