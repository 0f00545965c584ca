// The one face of the platform layer: window and frames, 2D drawing, input,
// audio output, file streams, embedded files, clock and random numbers,
// errors, exit and output. Two backends implement it (sdl, headless).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// ---- Window and frames -----------------------------------------------------

// Title used by the next OpenWindow.
inline std::string WindowTitle;

// Opens (or reopens) the window: width, height, colour depth (0: desktop
// window), refresh rate (pace of PresentFrame), flags, x, y (-1: centred).
// Opening clears all input state. The result is not tested by the game.
int OpenWindow(int width, int height, int depth, int rate, int flags, int x, int y);
void CloseWindow();
int WindowWidth();
int WindowHeight();
// Waits for the frame's target time (16, 17, 17 ms at 60 Hz; a late frame
// neither waits nor catches up), then shows the back buffer. No vsync.
void PresentFrame(int sync);
void ClearScreen();
void HidePointer();
void ShowPointer();

// ---- 2D drawing ---------------------------------------------------------------

struct ImageData;
using ImageHandle = std::shared_ptr<ImageData>;

// The default image flags.
constexpr int DefaultImageFlags = -1;

// None when the file is missing or cannot be decoded.
ImageHandle LoadImageAsset(std::string_view path, int flags = DefaultImageFlags);
// An image cut into frames of frameWidth by frameHeight, row by row from the
// top left. None when missing, undecodable, or holding fewer frames than
// firstFrame + frameCount.
ImageHandle LoadImageStrip(std::string_view path, int frameWidth, int frameHeight, int firstFrame,
                           int frameCount, int flags = DefaultImageFlags);
// Moves the drawing handle of every frame to its centre.
void CentreImageHandle(const ImageHandle& image);
int ImageWidth(const ImageHandle& image);   // of one frame
int ImageHeight(const ImageHandle& image);  // of one frame
int ImageFrameCount(const ImageHandle& image);

// Draws the frame with its handle on (x, y) at the drawing state in force.
void DrawImageFrame(const ImageHandle& image, float x, float y, int frame);
void FillRect(float x, float y, float width, float height);

// Drawing state: stays in force across calls and frames until set again.
void SetDrawScale(float scaleX, float scaleY);  // sizes, about the handle
void SetDrawRotation(float degrees);            // about the handle
void SetDrawColour(int red, int green, int blue);
void SetDrawAlpha(float alpha);                 // below 0 counts as 0, above 1 as 1
void SetBlendMode(int mode);                    // 3: alpha blending

// ---- Input ---------------------------------------------------------------------
// Keys are Windows virtual-key codes.
enum VirtualKey : int {
  VkBackspace = 8,
  VkEnter = 13,
  VkEscape = 27,
  VkSpace = 32,
  VkLeft = 37,
  VkUp = 38,
  VkRight = 39,
  VkDown = 40,
  VkR = 82,
  VkV = 86,
  VkX = 88,
  VkZ = 90,
};

// Presses since last asked (clears the count). Auto-repeat never counts.
int KeyPressed(int key);
int KeyHeld(int key);
// Next code of the typed-character queue (256 codes at most), 0 when empty.
// Backspace, Enter and Esc type 8, 13 and 27.
int NextTypedChar();
int MouseButtonHeld(int button);  // 1: left
// Forgets counted presses, typed characters and held keys (a key still down
// reads as not held until it is pressed again).
void FlushInput(int all);

// ---- Audio output ----------------------------------------------------------------

struct SoundData;
using SoundHandle = std::shared_ptr<SoundData>;
// A playing voice; 0 is none.
using ChannelHandle = int;
constexpr ChannelHandle NoChannel = 0;

// None when the name cannot be loaded. Flags 0: plays once, no looping.
SoundHandle LoadSoundAsset(std::string_view path, int flags);
// Starts the sound from its beginning on the given channel, or on a new one
// for NoChannel, and returns the channel.
ChannelHandle PlaySoundOn(const SoundHandle& sound, ChannelHandle channel);
bool ChannelIsPlaying(ChannelHandle channel);
void SetChannelLevel(ChannelHandle channel, float level);

// ---- File streams in the program's folder ------------------------------------

class ReadStream {
 public:
  virtual ~ReadStream() = default;
  // Each read past the end raises "Error reading from stream".
  virtual uint8_t ReadByte() = 0;
  virtual int32_t ReadInt() = 0;       // little-endian
  virtual float ReadFloat() = 0;       // little-endian IEEE 754
  virtual std::string ReadString(int length) = 0;  // 8-bit characters
  virtual void Close() = 0;
};

// Opening a write stream opens the file itself for writing, where it is
// there; the stream keeps what is written until Close, which stores it as the
// file's whole new content. Where a new file renamed over the file would
// leave it the same in all but its bytes (one link, and an owner, group,
// permission bits and extended attributes, its access ACL among them, that
// the new file can take), the content goes into a temporary file beside it,
// renamed over it once complete. Any other file (with a second link,
// someone else's, or beside which no file can be made), a file whose
// temporary file cannot be written (a full disk), and a file whose rename
// fails (a mounted file, say), is written in place through the descriptor
// opened first, over its old bytes and then cut to length, so it keeps its
// owner, permissions, attributes, links and mount; a write there that fails
// part-way may leave it damaged. A file not there yet whose write fails is
// not made. A symbolic link stays one: the file it leads to takes the save.
class WriteStream {
 public:
  virtual ~WriteStream() = default;
  // Close raises "Error writing to stream" when the content cannot be stored,
  // and so does a write after Close.
  virtual void WriteByte(uint8_t value) = 0;
  virtual void WriteInt(int32_t value) = 0;
  virtual void WriteFloat(float value) = 0;
  virtual void WriteString(std::string_view text) = 0;  // low 8 bits of each character
  virtual void Close() = 0;
};

// None when the file cannot be opened (for writing: a file that is there but
// may not be written, or a new one that cannot be made), or is not a regular
// file (a folder, FIFO or device, or a link to one): such a path is neither
// read nor written, and opening it never blocks. A read stream reads only the
// bytes asked for.
std::unique_ptr<ReadStream> OpenForRead(std::string_view path);
std::unique_ptr<WriteStream> OpenForWrite(std::string_view path);

// ---- Embedded data -----------------------------------------------------------------

// The fixed prefix that marks an embedded file in a path.
constexpr std::string_view EmbeddedPrefix = "embedded::";
// The bytes must outlive the program (they are compiled in).
void RegisterEmbeddedFile(std::string_view name, const unsigned char* bytes, std::size_t size);

// ---- Clock and random numbers ------------------------------------------------------

void SeedRandom(int64_t seed);
int64_t MillisecondClock();
void SleepMillis(int milliseconds);
int RandomInt(int low, int high);          // both ends included
float RandomFloat(float from, float to);   // from the lower end up to, not including, the upper

// ---- Start, errors, exit and output ----------------------------------------------

// Makes the folder that holds the binary the current folder.
void EnterProgramFolder(const char* argv0);
// Starts the window, drawing, input, audio and file modules.
void StartPlatform();
// Message on standard error, exit status -1. Flushes standard output first.
[[noreturn]] void RaiseRunTimeError(std::string_view message);
// Flushes standard output and ends the program with the status.
[[noreturn]] void EndProgram(int status);
void PrintLine(std::string_view text);
