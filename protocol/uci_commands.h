// The UCI protocol of the modern mode: its command table, the search a
// "go" starts with the limits it gives, the "info" lines of that search
// and its "bestmove".
#pragma once

#include "protocol/modern_session.h"
#include "search/search_observer.h"

extern const ModernRow UCI_TABLE[];
extern const Protocol UCI_PROTOCOL;
// UCI's voice: "info" lines, the root move after the first second, errors
// as "info string".
extern const EngineVoice UCI_VOICE;

// "uci": the session speaks UCI from now on; answers with the engine's
// name, its options and "uciok".
Next Uci(Engine& engine, const CommandLine& command);

// The session in UCI before any line: no banner, no prompt.
void StartInUci(Engine& engine);

// A thinking line of the search in UCI form: "info depth ... pv ...", a
// root move's fail-high as a lower bound.
void UciThinking(const EngineOutput& output, const ThinkingReport& report);

// The root move the search takes up next, and its number (from 1).
void UciRootMove(const EngineOutput& output, int depth, Move move, int number);

// The UCI state as at start-up (for tests).
void ResetUci(Engine& engine);
