// How the protocol in use speaks for the engine: its searches' thinking
// lines and root moves, the poll for waiting input, the form of an error
// message, of the engine's own moves and of a result claim. Each protocol
// has one voice; the default programs' is here, the modern mode's with its
// protocols.
#pragma once

#include "board/types.h"
#include "game/log_files.h"
#include "search/search_observer.h"

// How the game claims a result.
struct ClaimRules {
  const char* form;            // printf form of the result and its reason
  bool draw_plays_on;          // a draw claimed, the engine goes on playing
  bool names_fifty_moves;      // the hundred-ply draw named as such
  bool insufficient_material;  // the draw by material claimed
};

// How the diagnostics answer about files.
struct FileRules {
  bool names_not_regular;  // a file that is no regular file is named as such
  bool hash_size_exact;    // a hash file of another size than the table's is refused
};

struct EngineOutput;

// Each of the voice's functions is handed the output it speaks for: the
// listener the voice was chosen with (VoiceInUse) and whether a front end
// reads what it says.
struct EngineVoice {
  // A thinking line.
  void (*thinking)(const EngineOutput& output, const ThinkingReport& report);
  // The root move taken up next, numbered from 1; null: not shown.
  void (*root_move)(const EngineOutput& output, int depth, Move move, int number);
  // Non-zero when a line waits that ends the search.
  int (*line_waiting)(const EngineOutput& output);
  void (*error)(const EngineOutput& output, const char* message);
  char* (*move_text)(Move move, char* buffer);
  // Whether a search can see lines arrive: pondering needs it.
  bool (*lines_noticed)(const EngineOutput& output);
  ClaimRules claims;
  FileRules files;
};

// The default programs' voice: their thinking lines, the platform's input
// test, errors as plain lines (as xboard's "tellusererror" once "xboard"
// was read), moves with castling as O-O, claims with the reason in
// parentheses after which the engine stops, files read as far as they go.
extern const EngineVoice DEFAULT_VOICE;

// The voice the engine speaks with (DEFAULT_VOICE at start-up), and what
// its functions listen with (the modern voices' engine; the default
// programs' voice needs none).
struct VoiceInUse {
  const EngineVoice* voice = &DEFAULT_VOICE;
  void* listener = nullptr;
};

// Where the engine speaks and writes: the voice in use, the log files, and
// whether a program reads the output rather than a person.
struct EngineOutput {
  VoiceInUse voice;
  LogFiles files;
  // Set by "xboard" and "uci": replies in the forms a front end parses, no
  // reports meant for a person (the clock's messages, the search's timing,
  // the board after each move), and the input polled whatever it comes
  // from.
  int front_end = 0;
};
// Whether a line waits that ends the search, in the voice in use.
int VoiceLineWaiting(const EngineOutput& output);
// A thinking line in the voice in use.
void VoiceThinking(const EngineOutput& output, const ThinkingReport& report);
// The root move taken up next in the voice in use, where it shows them.
void VoiceRootMove(const EngineOutput& output, int depth, Move move, int number);
// Whether the voice in use lets a search see lines arrive.
bool VoiceLinesNoticed(const EngineOutput& output);
// Shows an error in the voice in use and appends it, with the time, to the
// error file; a message is cut to 999 bytes.
void ReportError(EngineOutput& output, const char* format, ...);

// An error in the form xboard reads: "tellusererror" once "xboard" was read
// (a front end reads the output), a plain line before.
void XboardError(const EngineOutput& output, const char* message);
// The modern mode's claims: the reason in braces, a draw claimed but played
// on from (a front end that does not take the claim goes on sending moves),
// the fifty-move rule and the draw by material named.
constexpr ClaimRules MODERN_CLAIMS = {"%s {%s}\n", true, true, true};
// The modern mode's files: the cause of a refusal named, a hash file of
// another size refused.
constexpr FileRules MODERN_FILES = {true, true};
