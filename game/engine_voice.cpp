// The default programs' voice and the choice of the voice in use.
#include "game/engine_voice.h"

#include <cstdio>

#include "board/move_text.h"
#include "game/engine_state.h"
#include "platform/platform.h"
#include "search/thinking_line.h"

namespace {

void DefaultThinking(void*, const ThinkingReport& report) {
  // A line is heard once: the end of an iteration repeats it.
  if (report.event == ThinkingEvent::ITERATION_END) return;
  // The search's own centipawns, castling as O-O, the table's mark, no time.
  const ThinkingStyle style = {0, 0, 0};
  char line[THINKING_LINE_SIZE];
  std::printf("%s\n", FormatThinkingLine(report, style, 0, line));
}

int DefaultLineWaiting(void*) { return InputWaiting(front_end); }

// The voice in use and what its input test listens with.
struct VoiceInUse {
  const EngineVoice* voice;
  void* listener;
};
VoiceInUse in_use = {&DEFAULT_VOICE, nullptr};

}  // namespace

void XboardError(const char* message) { std::printf(front_end ? "tellusererror %s\n" : "%s\n", message); }

const EngineVoice DEFAULT_VOICE = {DefaultThinking,
                                   nullptr,
                                   DefaultLineWaiting,
                                   XboardError,
                                   MoveText,
                                   InputCanBePolled,
                                   {"%s (%s)\n", false, false, false},
                                   {false, false}};

void UseEngineVoice(const EngineVoice& chosen, void* listener) { in_use = {&chosen, listener}; }

const EngineVoice& CurrentVoice() { return *in_use.voice; }

int VoiceLineWaiting() { return in_use.voice->line_waiting(in_use.listener); }

void VoiceThinking(const ThinkingReport& report) { in_use.voice->thinking(in_use.listener, report); }

void VoiceRootMove(int depth, Move move, int number) {
  if (in_use.voice->root_move) in_use.voice->root_move(in_use.listener, depth, move, number);
}
