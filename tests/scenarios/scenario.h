// Runs the real program body on the headless backend as a script of frames:
// actions are scheduled after a given number of presented frames, and the run
// stops after a frame limit, at a StopRun thrown by an action, or when the
// program ends (EndProgram or a run-time error).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/program_body.h"
#include "game/program_state.h"
#include "platform/headless/headless.h"

class Scenario {
 public:
  struct Result {
    std::optional<int> exitStatus;   // EndProgram's status, if the program ended
    std::optional<std::string> error;  // RaiseRunTimeError's message, if one
    int64_t frames = 0;              // frames presented
    std::string output;              // PrintLine lines
  };

  // A fresh platform and program state, in a new empty current folder.
  Scenario() {
    headless::Reset();
    ResetProgramState();
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() /
              ("quorvel-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~Scenario() {
    headless::SetFrameHook(nullptr);
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Runs `action` once `frame` frames have been presented (0: before the
  // first frame, after start-up and the graphics start).
  Scenario& At(int64_t frame, std::function<void()> action) {
    actions_.emplace(frame, std::move(action));
    return *this;
  }
  // Runs `check` after every presented frame.
  Scenario& Every(std::function<void(int64_t)> check) {
    every_.push_back(std::move(check));
    return *this;
  }

  // Runs the program body for at most `maxFrames` frames.
  Result Run(int64_t maxFrames) {
    Result result;
    headless::SetFrameHook([&](int64_t frames) {
      result.frames = frames;
      for (auto& check : every_) check(frames);
      RunActions(frames);
      if (frames >= maxFrames) throw StopRun{};
    });
    try {
      StartUp();
      GraphicsStart();
      RunActions(0);
      for (;;) {
        if (RunFrame()) GraphicsStart();
      }
    } catch (const StopRun&) {
    } catch (const ProgramExit& exit) {
      result.exitStatus = exit.status;
    } catch (const RunTimeError& error) {
      result.error = error.what();
    }
    headless::SetFrameHook(nullptr);
    result.frames = headless::FramesPresented();
    result.output = headless::TakeOutput();
    return result;
  }

 private:
  void RunActions(int64_t frames) {
    auto [first, last] = actions_.equal_range(frames);
    for (auto it = first; it != last; ++it) it->second();
  }

  inline static int counter_ = 0;
  std::filesystem::path previous_;
  std::filesystem::path folder_;
  std::multimap<int64_t, std::function<void()>> actions_;
  std::vector<std::function<void(int64_t)>> every_;
};
