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

struct EngineVoice {
  // A thinking line; `listener` as for line_waiting.
  void (*thinking)(void* listener, const ThinkingReport& report);
  // The root move taken up next, numbered from 1; null: not shown.
  void (*root_move)(void* listener, int depth, Move move, int number);
  // Non-zero when a line waits that ends the search; `listener` is the
  // one the voice was chosen with (VoiceInUse).
  int (*line_waiting)(void* listener);
  void (*error)(const char* message);
  char* (*move_text)(Move move, char* buffer);
  // Whether a search can see lines arrive: pondering needs it.
  bool (*lines_noticed)();
  ClaimRules claims;
  FileRules files;
};

// The default programs' voice: their thinking lines, the platform's input
// test, errors as plain lines (as xboard's "tellusererror" once "xboard"
// was read), moves with castling as O-O, claims with the reason in
// parentheses after which the engine stops, files read as far as they go.
extern const EngineVoice DEFAULT_VOICE;

// The voice the engine speaks with (DEFAULT_VOICE at start-up), and what
// its input test listens with (the protocol's session; none for the
// default programs).
struct VoiceInUse {
  const EngineVoice* voice = &DEFAULT_VOICE;
  void* listener = nullptr;
};
// Whether a line waits that ends the search, in the voice.
int VoiceLineWaiting(const VoiceInUse& in_use);
// A thinking line in the voice.
void VoiceThinking(const VoiceInUse& in_use, const ThinkingReport& report);
// The root move taken up next in the voice, where it shows them.
void VoiceRootMove(const VoiceInUse& in_use, int depth, Move move, int number);

// Where the engine speaks and writes: the voice in use and the log files.
struct EngineOutput {
  VoiceInUse voice;
  LogFiles files;
};
// Shows an error in the voice in use and appends it, with the time, to the
// error file; a message is cut to 999 bytes.
void ReportError(EngineOutput& output, const char* format, ...);

// An error in the form xboard reads: "tellusererror" once "xboard" was read,
// a plain line before.
void XboardError(const char* message);
// The modern mode's claims: the reason in braces, a draw claimed but played
// on from (a front end that does not take the claim goes on sending moves),
// the fifty-move rule and the draw by material named.
constexpr ClaimRules MODERN_CLAIMS = {"%s {%s}\n", true, true, true};
// The modern mode's files: the cause of a refusal named, a hash file of
// another size refused.
constexpr FileRules MODERN_FILES = {true, true};
